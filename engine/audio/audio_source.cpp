/*
 * The component side of sound: it checks that a source may play and passes the request to the
 * runtime's AudioSystem, which holds the running sounds. Enabling can start the clip, while
 * disabling and destroying stop whatever the source still has running. Nothing about playback is
 * stored here, so isPlaying asks the system each time.
 */
#include "engine/audio/audio_source.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

namespace {
// With create set, a runtime that has no audio system gets a headless one. Queries and clean-up
// pass false, so they never add a system just to learn that nothing plays.
AudioSystem* System(bool create) {
  Runtime* r = Runtime::Current();
  if (!r) return nullptr;
  return create ? &AudioSystem::Of(*r) : AudioSystem::Find(*r);
}
// Begins with a space so that it can be appended to a message, and is empty for a source without a
// scene object.
std::string Where(const AudioSource& s) {
  return s.sceneObject() ? " on \"" + s.sceneObject()->name + "\"" : "";
}
}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("volume", &AudioSource::volume)
      .Field("mute", &AudioSource::mute)
      .Method("Play", &AudioSource::Play)
      .Method("Stop", &AudioSource::Stop);
}

void AudioSource::Play() {
  if (!clip) return;
  if (IsDestroyed() || !IsActiveAndEnabled()) {
    Log::Warning("cannot play a disabled audio source" + Where(*this));
    return;
  }
  if (AudioSystem* s = System(true)) s->Play(*this);
}

void AudioSource::Stop() {
  // Asked for explicitly, so the system records a STOP call even when nothing was sounding.
  if (AudioSystem* s = System(true)) s->Stop(*this, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("PlayOneShot was called without a clip" + Where(*this));
    return;
  }
  if (IsDestroyed() || !IsActiveAndEnabled()) {
    Log::Warning("cannot play a disabled audio source" + Where(*this));
    return;
  }
  if (AudioSystem* s = System(true)) s->PlayOneShot(*this, oneShot, volumeScale);
}

bool AudioSource::isPlaying() const {
  AudioSystem* s = System(false);
  return s && s->IsPlaying(*this);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  if (AudioSystem* s = System(false)) s->Stop(*this, false);
}

void AudioSource::OnDestroy() {
  // If OnDisable has already stopped the sounds, this finds none and records no second STOP.
  if (AudioSystem* s = System(false)) s->Stop(*this, false);
}

Json AudioSource::DescribeState() const {
  Json state = Json::object();
  state["isPlaying"] = isPlaying();
  return state;
}

}  // namespace engine
