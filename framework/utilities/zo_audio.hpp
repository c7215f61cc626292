#pragma once
// The sound-effect player: clips are loaded once by name from the application's
// resources into an ordered list, and a play request plays the first clip of that name
// once on one shared audio source that survives scene loads. The player itself is a
// lazily created service; only its fields and the shared source matter, so clips loaded
// once stay playable after later scene loads.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "framework/core/zo_mono_singleton.hpp"

namespace framework {

class ZoAudio : public ZoMonoSingleton<ZoAudio> {
  SCRIBBALL_TYPE(ZoAudio)

 public:
  static void Describe(engine::TypeBuilder<ZoAudio>& t) { t.Field("mute", &ZoAudio::mute); }

  // Every clip loaded so far, in load order; a name without a clip leaves a null entry.
  std::vector<std::shared_ptr<engine::AudioClip>> audioList;
  // While set, play requests are ignored.
  bool mute = false;

  // The shared source, created (and kept across scene loads) when there is none.
  engine::AudioSource* audioSrc();
  // Configures the source and appends the clips of these names, in order.
  void Load(const std::vector<std::string>& audios);
  // Plays the first loaded clip of exactly this name once, over any running sound.
  void Play(const std::string& audioName);

 private:
  void AudioConfig();

  engine::Ref<engine::AudioSource> _audioSrc;
};

}  // namespace framework
