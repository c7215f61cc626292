/*
 * Measures WAV and Ogg Vorbis files held in memory without decoding any audio. ReadWav walks the
 * chunks until it has a format and the size of the data; ReadOggVorbis walks every page and takes
 * the length from the last position given. Each offset is checked against the buffer before it is
 * read. A failure sets the error text and leaves info untouched, because info is filled only after
 * the last check.
 */
#include "engine/audio/clip_reader.hpp"

#include <cstring>

namespace engine {

namespace {

// Both formats store numbers with the low byte first: the bytes 44 AC (hex) give 0xAC44, which is
// 44100.
uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  // Widened before shifting, since a byte of 0x80 or more shifted by 24 would not fit a signed
  // int.
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint64_t U64(const uint8_t* p) {
  return static_cast<uint64_t>(U32(p)) | (static_cast<uint64_t>(U32(p + 4)) << 32);
}

// Returns false so that a caller can set the message and leave in one statement.
bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

}  // namespace

bool ClipReader::ReadWav(const uint8_t* data, size_t size, ClipInfo& info, std::string& error) {
  if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");
  bool haveFormat = false;
  uint16_t formatTag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0;
  size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = data + at;
    // Held in 64 bits so that adding a size near 4 GiB to the offset below cannot wrap, even where
    // size_t has 32 bits.
    uint64_t chunkSize = U32(chunk + 4);
    size_t body = at + 8;
    size_t available = size - body;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The declared size and the bytes really present are tested separately, since a cut file can
      // promise more than it holds.
      if (chunkSize < 16 || available < 16) return Fail(error, "WAV format chunk too short");
      formatTag = U16(data + body);
      channels = U16(data + body + 2);
      rate = U32(data + body + 4);
      blockAlign = U16(data + body + 12);
      bits = U16(data + body + 14);
      if (formatTag == 0xFFFE) {  // extensible: the real format is in the sub-format GUID
        if (chunkSize < 40 || available < 40)
          return Fail(error, "WAV extensible format chunk too short");
        formatTag = U16(data + body + 24);
      }
      if (formatTag != 1 && formatTag != 3)
        return Fail(error,
                    "WAV sample format " + std::to_string(formatTag) + " is not PCM or float");
      if (channels == 0 || channels > 8) return Fail(error, "WAV channel count out of range 1..8");
      if (rate < 1000 || rate > 384000) return Fail(error, "WAV sample rate out of range");
      // Sample sizes round up to whole bytes: 16-bit stereo needs 2 * 2 = 4, and 12-bit stereo
      // also needs 4. Refusing a zero alignment also protects the division that counts the
      // samples.
      if (bits == 0 || bits > 64 || blockAlign == 0 || blockAlign != channels * ((bits + 7) / 8))
        return Fail(error, "WAV block alignment does not match its channels and sample size");
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data before its format chunk");
      // A truncated file plays what is there.
      uint64_t bytes = chunkSize < available ? chunkSize : available;
      info.format = ClipFormat::WAV;
      info.frequency = static_cast<int>(rate);
      info.channels = channels;
      // A sample here is one frame across all channels, and an incomplete last frame is dropped.
      // 176400 bytes at 4 per frame are 44100 samples, one second at 44100 Hz.
      info.samples = bytes / blockAlign;
      info.length = static_cast<double>(info.samples) / rate;
      return true;
    }
    // Chunks are padded to an even size.
    uint64_t next = static_cast<uint64_t>(body) + chunkSize + (chunkSize & 1);
    // A chunk reaching past the end leaves nothing to look for after it. A body of 5 bytes at
    // offset 20 takes one pad byte, so the next chunk is at 26.
    if (next > size) break;
    at = static_cast<size_t>(next);
  }
  return Fail(error, haveFormat ? "WAV file has no data chunk" : "WAV file has no format chunk");
}

bool ClipReader::ReadOggVorbis(const uint8_t* data, size_t size, ClipInfo& info,
                               std::string& error) {
  constexpr size_t kPageHeader = 27;
  if (size < kPageHeader || std::memcmp(data, "OggS", 4) != 0)
    return Fail(error, "not an Ogg file");
  // The first page's serial number picks the stream to measure; pages of other streams are still
  // checked and stepped over.
  uint32_t serial = U32(data + 14);
  uint32_t rate = 0;
  int channels = 0;
  uint64_t lastGranule = 0;
  bool haveGranule = false;
  size_t at = 0, pages = 0;
  while (at < size) {
    if (size - at < kPageHeader || std::memcmp(data + at, "OggS", 4) != 0 || data[at + 4] != 0)
      return Fail(error, "damaged Ogg page at byte " + std::to_string(at));
    size_t segments = data[at + 26];
    // Written as a subtraction, which cannot underflow because a full header was just found to
    // fit.
    if (size - at - kPageHeader < segments)
      return Fail(error, "damaged Ogg page at byte " + std::to_string(at));
    size_t payload = 0;
    // The table after the header has one length byte per segment, and their sum is the payload:
    // 255, 255 and 10 make 520 bytes.
    for (size_t i = 0; i < segments; ++i) payload += data[at + kPageHeader + i];
    size_t body = at + kPageHeader + segments;
    if (size - body < payload)
      return Fail(error, "Ogg page at byte " + std::to_string(at) + " is cut short");
    bool sameStream = U32(data + at + 14) == serial;
    if (pages == 0) {
      // The first page holds the Vorbis identification header alone.
      if (payload < 30 || data[body] != 1 || std::memcmp(data + body + 1, "vorbis", 6) != 0)
        return Fail(error, "not an Ogg Vorbis stream");
      // The payload test above guarantees 30 bytes, so these fixed offsets lie inside the page.
      channels = data[body + 11];
      rate = U32(data + body + 12);
      if (channels == 0 || rate == 0 || rate > 384000)
        return Fail(error, "Vorbis header with an impossible channel count or sample rate");
    } else if (sameStream) {
      uint64_t granule = U64(data + at + 6);
      if (granule != ~0ull) {  // -1: no packet ends on this page
        // For Vorbis this is the running sample count at the end of the page, so the last one seen
        // is the total.
        lastGranule = granule;
        haveGranule = true;
      }
    }
    // Moves on by at least the 27 header bytes, so the loop ends even with empty pages.
    at = body + payload;
    ++pages;
  }
  if (!haveGranule) return Fail(error, "Ogg Vorbis stream has no audio pages");
  if (static_cast<double>(lastGranule) / rate > kMaxLength)
    return Fail(error, "Ogg Vorbis stream longer than a day: a damaged granule position");
  info.format = ClipFormat::OGG_VORBIS;
  info.frequency = static_cast<int>(rate);
  info.channels = channels;
  info.samples = lastGranule;
  // A last position of 441000 at 44100 Hz is 10 seconds.
  info.length = static_cast<double>(lastGranule) / rate;
  return true;
}

}  // namespace engine
