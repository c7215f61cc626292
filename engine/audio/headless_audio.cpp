/*
 * Keeps a sound list in memory and plays nothing: Start, Stop and SetVolume edit sounds_, and
 * VolumeOf reads it back. A sound has no end of its own here, so it stays listed until Stop
 * removes it.
 */
#include <algorithm>

#include "engine/audio/audio_output.hpp"

namespace engine {

const char* AudioActionName(AudioAction action) {
  switch (action) {
    case AudioAction::PLAY:
      return "play";
    case AudioAction::PLAY_ONE_SHOT:
      return "playOneShot";
    case AudioAction::STOP:
      return "stop";
  }
  return "?";
}

int HeadlessAudio::Start(const AudioClip&, bool, float volume) {
  int handle = nextHandle_++;
  sounds_.push_back({handle, volume});
  return handle;
}

void HeadlessAudio::Stop(int handle) {
  std::erase_if(sounds_, [&](const Sound& s) { return s.handle == handle; });
}

void HeadlessAudio::SetVolume(int handle, float volume) {
  for (auto& s : sounds_)
    if (s.handle == handle) s.volume = volume;
}

float HeadlessAudio::VolumeOf(int handle) const {
  for (auto& s : sounds_)
    if (s.handle == handle) return s.volume;
  // Returned for a handle that was stopped or never given out.
  return -1;
}

std::vector<std::string> HeadlessAudio::Played() const {
  std::vector<std::string> out;
  // STOP calls are left out, so a clip played twice is listed twice.
  for (auto& c : calls_)
    if (c.action != AudioAction::STOP) out.push_back(c.clip);
  return out;
}

}  // namespace engine
