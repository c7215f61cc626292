/*
 * Plays loaded clips by name through one audio source that is made on first need. Load fills the
 * list that Play searches, and both obtain the source through the same accessor, which replaces it
 * once it is no longer alive.
 */
#include "framework/utilities/zo_audio.hpp"

#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace framework {

engine::AudioSource* ZoAudio::audioSrc() {
  if (_audioSrc.alive()) return _audioSrc.get();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return nullptr;
  engine::SceneObject* host = runtime->CreateObject("");
  auto* source = host->AddComponent<engine::AudioSource>();
  _audioSrc = engine::Ref<engine::AudioSource>(source);
  // The host object must outlive its scene, or the source would go with it at the next load.
  runtime->DontDestroyOnLoad(host);
  return source;
}

void ZoAudio::AudioConfig() {
  engine::AudioSource* source = audioSrc();
  if (!source) return;
  source->playOnAwake = false;
  source->loop = false;
}

void ZoAudio::Load(const std::vector<std::string>& audios) {
  AudioConfig();
  engine::Runtime* runtime = engine::Runtime::Current();
  // Without a runtime each name still adds a null entry, which Play skips.
  for (const std::string& name : audios)
    audioList.push_back(runtime ? runtime->resources().Load<engine::AudioClip>(name) : nullptr);
}

void ZoAudio::Play(const std::string& audioName) {
  if (mute || audioName.empty()) return;
  // Only the entries present when the call began are walked.
  const size_t count = audioList.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<engine::AudioClip> clip = audioList[i];
    // With entries null, "a", "b", "a", playing "a" skips index 0, starts index 1 and returns, so
    // the duplicate stays silent.
    if (!clip || clip->name != audioName) continue;
    if (engine::AudioSource* source = audioSrc()) source->PlayOneShot(clip, 1);
    return;
  }
}

}  // namespace framework
