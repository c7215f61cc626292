// Deciphering outside text under the shipped settings: it either fails with a format or
// cipher error, or gives valid UTF-8 without trailing U+0000. Base64 that decodes is the
// one encoding of its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/text_cipher.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::CipherSettings settings = engine::CipherSettings::Load(
      std::filesystem::path(SCRIBBALL_SOURCE_ASSETS) / "settings" / "cipher.json");
  std::string input(reinterpret_cast<const char*>(data), size);
  try {
    std::string bytes = engine::Base64Decode(input);
    if (engine::Base64Encode(bytes) != input) std::abort();
  } catch (const engine::CipherFormatError&) {
  }
  try {
    std::string text = engine::DecipherText(settings, input);
    if (engine::SanitizeUtf8(text) != text) std::abort();
    if (!text.empty() && text.back() == '\0') std::abort();
  } catch (const engine::CipherFormatError&) {
  } catch (const engine::CipherError&) {
  }
  return 0;
}
