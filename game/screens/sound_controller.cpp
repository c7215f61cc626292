#include "game/screens/sound_controller.hpp"

#include "engine/core/runtime.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/state/game_manager.hpp"

namespace game {

engine::Ref<SoundController> SoundController::instance;

void SoundController::Describe(engine::TypeBuilder<SoundController>& t) {
  t.Method("Play", &SoundController::Play).Method("Stop", &SoundController::Stop);
}

void SoundController::Awake() {
  if (instance.alive() && instance.get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<SoundController>(this);
  engine::DontDestroyOnLoad(sceneObject());
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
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

void SoundController::Play() {
  if (audioSource.alive()) audioSource->Play();
}

void SoundController::Stop() {
  if (audioSource.alive()) audioSource->Stop();
}

}  // namespace game
