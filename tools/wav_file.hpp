/*
 * Writes a 44-byte header followed by the samples, putting every number out byte by byte, low byte
 * first, so the result does not depend on the machine's byte order.
 */
#pragma once
// Writes samples (-1..1, clipped) as a 16-bit mono PCM WAV file, for the sound tools.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace tools {

inline void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8));
}
inline void Put32(std::ofstream& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xFFFF));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

inline bool WriteWav(const std::filesystem::path& file, const std::vector<double>& samples,
                     uint32_t rate) {
  std::ofstream out(file, std::ios::binary);
  if (!out) return false;
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // Counts everything after this field: 4 + 24 + 8 header bytes, then the data.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, rate);
  // Bytes per second: 44100 two-byte samples make 88200.
  Put32(out, rate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, dataBytes);
  for (double s : samples) {
    // Clipping first keeps the rounded value within -32767..32767, so the narrowing cannot wrap.
    double c = std::fmax(-1.0, std::fmin(1.0, s));
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767))));
  }
  return static_cast<bool>(out);
}

}  // namespace tools
