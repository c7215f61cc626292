#pragma once
// Where sounds go: SDL2_mixer for the window, or the headless output, which plays
// nothing and records every call so tests can assert what was played. The audio system
// times every sound itself from its clip's length; an output only has to play it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

enum class AudioAction { PLAY, PLAY_ONE_SHOT, STOP };
const char* AudioActionName(AudioAction action);

// One call an audio source made.
struct AudioCall {
  double time = 0;  // unscaled seconds since the run began
  uint64_t frame = 0;
  std::string source;     // the name of the source's scene object
  uint64_t sourceId = 0;  // the source component's instance id
  std::string clip;       // empty for STOP
  AudioAction action = AudioAction::PLAY;
  float volume = 0;  // as heard: 0 when the source or the whole game is muted
  bool loop = false;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual const char* name() const = 0;
  // Starts a sound at the given volume (0..1); returns a handle, or -1 when this
  // output cannot play the clip (the system still times the sound).
  virtual int Start(const AudioClip& clip, bool loop, float volume) = 0;
  virtual void Stop(int handle) = 0;
  // The system is done with a sound that ended by itself: let its tail play out.
  virtual void Forget(int /*handle*/) {}
  virtual void SetVolume(int handle, float volume) = 0;
  // False once the output finished or lost the sound on its own.
  virtual bool Playing(int handle) const = 0;
  // Every call of every source, in order.
  virtual void Record(const AudioCall& /*call*/) {}
};

class HeadlessAudio : public AudioOutput {
 public:
  const char* name() const override { return "headless"; }
  int Start(const AudioClip& clip, bool loop, float volume) override;
  void Stop(int handle) override;
  void Forget(int handle) override { Stop(handle); }
  void SetVolume(int handle, float volume) override;
  bool Playing(int /*handle*/) const override { return true; }
  void Record(const AudioCall& call) override { calls_.push_back(call); }

  const std::vector<AudioCall>& calls() const { return calls_; }
  // The clip names of every play and one-shot call, in order.
  std::vector<std::string> Played() const;
  // The volume a started sound has now (after the system applied changes), -1 if unknown.
  float VolumeOf(int handle) const;
  void Clear() { calls_.clear(); }

 private:
  struct Sound {
    int handle;
    float volume;
  };
  std::vector<AudioCall> calls_;
  std::vector<Sound> sounds_;
  int nextHandle_ = 1;
};

// SDL2_mixer on the default audio device; null with the reason when no device opens.
std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error);
// SDL2_mixer on the default audio device, opened when the first sound starts; when no device
// opens then, it says so once in the log and plays nothing.
std::unique_ptr<AudioOutput> MixerOutputOnFirstSound();

}  // namespace engine
