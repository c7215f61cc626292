#pragma once
// A fast running digest of bytes (not cryptographic): the window compares the digest of
// what a frame draws with that of the frame it shows.
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

inline uint64_t Digest(uint64_t seed, const void* bytes, size_t size) {
  constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  auto mix = [](uint64_t h, uint64_t word) {
    h ^= word + kMultiplier + (h << 6) + (h >> 2);
    h *= kMultiplier;
    return h ^ (h >> 29);
  };
  const auto* p = static_cast<const unsigned char*>(bytes);
  uint64_t h = mix(seed, size);
  size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t word;
    std::memcpy(&word, p + i, 8);
    h = mix(h, word);
  }
  if (i < size) {
    uint64_t word = 0;
    std::memcpy(&word, p + i, size - i);
    h = mix(h, word);
  }
  return h;
}

}  // namespace engine
