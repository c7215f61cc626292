#pragma once
// Small sound files built in memory for the audio tests.
#include <cstdint>
#include <string>
#include <vector>

namespace sound_files {

inline void Put16(std::string& s, uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v) {
  Put16(s, static_cast<uint16_t>(v & 0xFFFF));
  Put16(s, static_cast<uint16_t>(v >> 16));
}
inline void Put64(std::string& s, uint64_t v) {
  Put32(s, static_cast<uint32_t>(v));
  Put32(s, static_cast<uint32_t>(v >> 32));
}

struct WavShape {
  uint32_t rate = 8000;
  uint16_t channels = 1;
  uint16_t bits = 16;
  uint16_t blockAlign = 0;       // 0: channels * bytes per sample
  bool extraChunkFirst = false;  // an odd-sized LIST chunk before the format
  bool dataBeforeFormat = false;
  int64_t declaredData = -1;  // -1: the real size
};

// A 16-bit (or other) PCM WAV of the given length filled with a quiet tone.
inline std::string Wav(double seconds, WavShape shape = {}) {
  uint16_t align = shape.blockAlign
                       ? shape.blockAlign
                       : static_cast<uint16_t>(shape.channels * ((shape.bits + 7) / 8));
  auto frames = static_cast<uint32_t>(seconds * shape.rate);
  std::string data(static_cast<size_t>(frames) * align, '\0');
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>((i / 16) % 2 ? 8 : -8);
  std::string fmt;
  fmt += "fmt ";
  Put32(fmt, 16);
  Put16(fmt, 1);
  Put16(fmt, shape.channels);
  Put32(fmt, shape.rate);
  Put32(fmt, shape.rate * align);
  Put16(fmt, align);
  Put16(fmt, shape.bits);
  std::string dataChunk = "data";
  Put32(dataChunk, shape.declaredData < 0 ? static_cast<uint32_t>(data.size())
                                          : static_cast<uint32_t>(shape.declaredData));
  dataChunk += data;
  std::string body = "WAVE";
  if (shape.extraChunkFirst) {
    body += "LIST";
    Put32(body, 3);
    body += "abc";
    body += '\0';  // padding to an even size
  }
  body += shape.dataBeforeFormat ? dataChunk + fmt : fmt + dataChunk;
  std::string riff = "RIFF";
  Put32(riff, static_cast<uint32_t>(body.size()));
  return riff + body;
}

// An Ogg page (the checksum is not filled in: the reader does not need it).
inline std::string OggPage(uint64_t granule, uint32_t serial, uint32_t sequence,
                           const std::string& payload) {
  std::string p = "OggS";
  p += '\0';
  p += static_cast<char>(sequence == 0 ? 2 : 0);
  Put64(p, granule);
  Put32(p, serial);
  Put32(p, sequence);
  Put32(p, 0);
  std::vector<uint8_t> lacing;
  size_t left = payload.size();
  while (left >= 255) {
    lacing.push_back(255);
    left -= 255;
  }
  lacing.push_back(static_cast<uint8_t>(left));
  p += static_cast<char>(lacing.size());
  for (uint8_t l : lacing) p += static_cast<char>(l);
  return p + payload;
}

inline std::string VorbisIdentification(uint32_t rate, uint8_t channels) {
  std::string h;
  h += '\x01';
  h += "vorbis";
  Put32(h, 0);
  h += static_cast<char>(channels);
  Put32(h, rate);
  Put32(h, 0);
  Put32(h, 128000);
  Put32(h, 0);
  h += '\xB8';
  h += '\x01';
  return h;
}

// An Ogg Vorbis stream shape: identification page, a header page, audio pages.
inline std::string OggVorbis(uint32_t rate, uint64_t totalSamples) {
  std::string s = OggPage(0, 7, 0, VorbisIdentification(rate, 2));
  s += OggPage(~0ull, 7, 1, std::string(40, 'h'));  // comment and setup headers: no granule
  s += OggPage(totalSamples / 2, 7, 2, std::string(300, 'a'));
  s += OggPage(totalSamples, 7, 3, std::string(100, 'a'));
  return s;
}

}  // namespace sound_files
