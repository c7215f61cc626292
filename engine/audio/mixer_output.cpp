// The window's sound: SDL2_mixer on the default device, one mixer channel per sound.
#include <SDL.h>

#include <algorithm>
#include <unordered_map>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/audio/mixer_library.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/desktop_allocations.hpp"

namespace engine {

namespace {

constexpr int kFirstChannelCount = 32;
// Doubling from 32 reaches this cap in three steps: 64, 128, 256.
constexpr int kMostChannels = 256;

class MixerOutput : public AudioOutput {
 public:
  // Opens the device when the first sound starts instead of at once: a run that plays
  // nothing never opens it, and the window's first frame does not wait for the sound server.
  explicit MixerOutput(bool onFirstSound) : deferred_(onFirstSound) {}

  bool Open(std::string& error) {
    DesktopAllocations desktop;  // the sound server's libraries
    mix_ = Mixer(error);
    if (!mix_) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return false;
    }
    mix_->Mix_Init(MIX_INIT_OGG);
    if (mix_->Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      error = SDL_GetError();
      mix_->Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return false;
    }
    owners_.assign(static_cast<size_t>(mix_->Mix_AllocateChannels(kFirstChannelCount)), -1);
    open_ = true;
    return true;
  }

  ~MixerOutput() override {
    if (!open_) return;
    mix_->Mix_HaltChannel(-1);
    for (auto& [id, chunk] : chunks_)
      if (chunk) mix_->Mix_FreeChunk(chunk);
    DesktopAllocations desktop;
    mix_->Mix_CloseAudio();
    mix_->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  const char* name() const override { return "SDL2_mixer"; }

  int Start(const AudioClip& clip, bool loop, float volume) override {
    if (deferred_) {
      deferred_ = false;
      std::string error;
      if (!Open(error)) Log::Warning("no sound: " + error);
    }
    if (!open_) return -1;
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!chunk) return -1;
    int channel = Play(chunk, loop);
    if (channel < 0 && static_cast<int>(owners_.size()) < kMostChannels) {
      int more = std::min(kMostChannels, static_cast<int>(owners_.size()) * 2);
      owners_.resize(static_cast<size_t>(mix_->Mix_AllocateChannels(more)), -1);
      channel = Play(chunk, loop);
    }
    if (channel < 0 || channel >= static_cast<int>(owners_.size())) return -1;
    mix_->Mix_Volume(channel, ToMixer(volume));
    int handle = nextHandle_++;
    owners_[static_cast<size_t>(channel)] = handle;  // a reused channel leaves its old sound
    channels_[handle] = channel;
    return handle;
  }

  void Stop(int handle) override {
    if (int channel = ChannelOf(handle); channel >= 0) mix_->Mix_HaltChannel(channel);
    channels_.erase(handle);
  }

  // Drops the handle but lets the sound play on; from then on Playing is false and SetVolume does
  // nothing for it.
  void Forget(int handle) override { channels_.erase(handle); }

  void SetVolume(int handle, float volume) override {
    if (int channel = ChannelOf(handle); channel >= 0) mix_->Mix_Volume(channel, ToMixer(volume));
  }

  bool Playing(int handle) const override {
    int channel = ChannelOf(handle);
    return channel >= 0 && mix_->Mix_Playing(channel) != 0;
  }

 private:
  int Play(Mix_Chunk* chunk, bool loop) {
    return mix_->Mix_PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
  }

  static int ToMixer(float volume) {
    // Adding 0.5 rounds to the nearest step. With a maximum of 128, 0.3 gives 38.9 and so 38, and
    // 1.0 gives 128.5 and so 128.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
  }

  // The channel a handle still owns, -1 when the channel went to another sound.
  int ChannelOf(int handle) const {
    auto it = channels_.find(handle);
    if (it == channels_.end()) return -1;
    // If handle 5 got channel 3 and handle 9 later took it over, channels_[5] is still 3 but
    // owners_[3] is 9, so handle 5 yields -1.
    return owners_[static_cast<size_t>(it->second)] == handle ? it->second : -1;
  }

  Mix_Chunk* ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(clip.GetInstanceID());
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (!clip.file().empty()) {
      chunk = mix_->Mix_LoadWAV_RW(SDL_RWFromFile(clip.file().c_str(), "rb"), 1);
      if (!chunk) Log::Warning("cannot play audio clip \"" + clip.name + "\": " + SDL_GetError());
    }
    chunks_[clip.GetInstanceID()] = chunk;  // a failure is not retried every time
    return chunk;
  }

  const MixerLibrary* mix_ = nullptr;  // set once the device is open
  bool deferred_ = false;
  bool open_ = false;
  std::unordered_map<uint64_t, Mix_Chunk*> chunks_;
  std::vector<int> owners_;  // per channel, the handle of the sound it plays
  std::unordered_map<int, int> channels_;
  int nextHandle_ = 1;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenMixerOutput(std::string& error) {
  auto output = std::make_unique<MixerOutput>(false);
  if (!output->Open(error)) return nullptr;
  return output;
}

std::unique_ptr<AudioOutput> MixerOutputOnFirstSound() {
  return std::make_unique<MixerOutput>(true);
}

}  // namespace engine
