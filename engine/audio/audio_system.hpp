#pragma once
// The audio system: every sound that audio sources play, timed from its clip's length
// on the unscaled clock (sounds go on while the game's time scale is 0), sent to an
// output (SDL2_mixer in the window, the recording headless output otherwise). A
// one-shot ends after its clip's length; a looping sound plays until it is stopped.
// Muting the whole game (the app's --mute) keeps sounds running silently, as muting a
// single source does.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class AudioSource;

class AudioSystem : public EngineSystem {
 public:
  explicit AudioSystem(std::unique_ptr<AudioOutput> output);

  // The audio system of a runtime; a headless one is added when it has none.
  static AudioSystem& Of(Runtime& runtime);
  static AudioSystem* Find(Runtime& runtime);

  void SetMuted(bool muted) { muted_ = muted; }
  bool muted() const { return muted_; }
  AudioOutput& output() { return *output_; }
  // The recording output, or null when the sounds go to a device.
  HeadlessAudio* headless() { return dynamic_cast<HeadlessAudio*>(output_.get()); }

  // What audio sources call.
  void Play(AudioSource& source);  // restarts the source's clip; its one-shots go on
  void PlayOneShot(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float volumeScale);
  // Stops every sound of the source; recorded when asked for, or when sounds stopped.
  void Stop(AudioSource& source, bool asked);
  bool IsPlaying(const AudioSource& source) const;

  struct Sound {
    uint64_t sourceId;
    Ref<AudioSource> source;
    std::shared_ptr<AudioClip> clip;
    bool loop;
    bool oneShot;
    float volumeScale;
    double start, end;  // unscaled seconds; end is unused while looping
    int handle;
    float applied;  // the volume the output has
  };
  // The sounds running now.
  std::vector<const Sound*> sounds() const;

  // Applies volume and mute changes and lets go of ended sounds.
  void EndOfFrame(Runtime& runtime) override;

 private:
  double Now() const;
  bool Running(const Sound& s, double now) const;
  float Audible(const AudioSource& source, float volumeScale) const;
  void Note(AudioSource& source, AudioAction action, const AudioClip* clip, float volume,
            bool loop);
  void Start(AudioSource& source, const std::shared_ptr<AudioClip>& clip, bool loop, bool oneShot,
             float volumeScale);

  std::unique_ptr<AudioOutput> output_;
  std::vector<Sound> sounds_;
  bool muted_ = false;
};

}  // namespace engine
