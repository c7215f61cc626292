#pragma once
// An audio source: plays its clip (once or looping) and one-shots over whatever it is
// already playing. With play on creation set, the clip starts whenever the source is
// enabled; disabling or destroying the source stops its sounds.
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  SCRIBBALL_TYPE(AudioSource)
  static void Describe(TypeBuilder<AudioSource>& t);

  std::shared_ptr<AudioClip> clip;
  bool loop = false;
  bool playOnAwake = true;
  float volume = 1;   // 0..1
  bool mute = false;  // muted sounds run on silently

  // Starts the clip from its beginning (stopping the clip, not the one-shots).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Plays a clip once over the sounds already running, at volume * volumeScale.
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);
  // The clip or any one-shot is still sounding.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  Json DescribeState() const override;
};

}  // namespace engine
