#pragma once
// Reads what the audio system needs to know of a sound file without decoding it: the
// format, the sample rate, the channel count and the length. Sound files are outside
// input, so every length and offset is checked against the bytes that are there.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

enum class ClipFormat { WAV, OGG_VORBIS };

struct ClipInfo {
  ClipFormat format = ClipFormat::WAV;
  int frequency = 0;  // samples per second
  int channels = 0;
  uint64_t samples = 0;  // per channel
  double length = 0;     // seconds
};

class ClipReader {
 public:
  // The largest sound file we read: short effects and music loops are far below it.
  static constexpr size_t kMaxFileSize = 64u << 20;
  static constexpr double kMaxLength = 24 * 3600;

  // A RIFF/WAVE file (PCM, IEEE float or extensible); false with a reason otherwise.
  static bool ReadWav(const uint8_t* data, size_t size, ClipInfo& info, std::string& error);
  // An Ogg stream whose first logical stream is Vorbis; the length comes from the last
  // page's granule position.
  static bool ReadOggVorbis(const uint8_t* data, size_t size, ClipInfo& info, std::string& error);
};

}  // namespace engine
