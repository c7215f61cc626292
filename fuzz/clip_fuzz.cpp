// Sound file headers: the WAV and Ogg Vorbis readers never read past the bytes given
// and report lengths within bounds.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/audio/clip_reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ClipInfo info;
  std::string error;
  if (engine::ClipReader::ReadWav(data, size, info, error) &&
      (info.frequency <= 0 || info.channels <= 0))
    std::abort();
  if (engine::ClipReader::ReadOggVorbis(data, size, info, error) &&
      (info.frequency <= 0 || info.length > engine::ClipReader::kMaxLength))
    std::abort();
  return 0;
}
