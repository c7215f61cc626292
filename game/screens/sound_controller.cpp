/*
 * Keeps one music player alive across scenes and ties both sound switches to the settings store.
 * Awake claims the shared instance, and the static methods work from the stored values, so the
 * switches can be read and changed even when no controller exists.
 */
#include "game/screens/sound_controller.hpp"

#include "engine/core/prefab.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/storage/settings_store.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/state/game_manager.hpp"

namespace game {

engine::Ref<SoundController> SoundController::instance;

void SoundController::Describe(engine::TypeBuilder<SoundController>& t) {
  t.Method("Play", &SoundController::Play).Method("Stop", &SoundController::Stop);
}

void SoundController::Awake() {
  // A second copy removes its whole scene object and returns before touching the instance or the
  // audio source, so the first controller plays on undisturbed.
  if (instance.alive() && instance.get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<SoundController>(this);
  engine::DontDestroyOnLoad(sceneObject());
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
  ApplyEffects();
}

void SoundController::EnsureInstance() {
  if (instance.alive()) return;
  engine::Runtime* runtime = engine::Runtime::Current();
  auto prefab = runtime->resources().Load<engine::Prefab>("SoundController");
  if (!prefab) return;
  runtime->Instantiate(*prefab);
  // A source that is already playing is left alone, so its clip is not started a second time.
  if (instance.alive() && IsMusicOn() && !instance->IsPlaying()) instance->Play();
}

bool SoundController::IsPlaying() const {
  return audioSource.alive() && audioSource->isPlaying();
}

bool SoundController::IsMusicOn() {
  return engine::Settings::GetInt(GameManager::kMusicKey, 1) == 1;
}

void SoundController::SetMusicOn(bool on) {
  engine::Settings::SetInt(GameManager::kMusicKey, on ? 1 : 0);
}

void SoundController::SwitchMusic(bool on) {
  SetMusicOn(on);
  // With no controller the choice is still stored, and EnsureInstance or the title screen follows
  // it later.
  if (SoundController* music = instance.get()) {
    if (on)
      music->Play();
    else
      music->Stop();
  }
}

bool SoundController::IsEffectsOn() {
  return engine::Settings::GetInt(GameManager::kEffectsKey, 1) == 1;
}

void SoundController::SetEffectsOn(bool on) {
  engine::Settings::SetInt(GameManager::kEffectsKey, on ? 1 : 0);
  ApplyEffects();
}

// The player holds a mute flag, the reverse of the stored switch.
void SoundController::ApplyEffects() {
  framework::ZoAudio::instance()->mute = !IsEffectsOn();
}

void SoundController::Play() {
  if (audioSource.alive()) audioSource->Play();
}

void SoundController::Stop() {
  if (audioSource.alive()) audioSource->Stop();
}

}  // namespace game
