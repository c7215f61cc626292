#pragma once
// The text cipher of the record store: PBKDF2-HMAC-SHA1 (1000 iterations) derives a
// 256-bit key from a pass phrase and a salt; AES-256-CBC under that key and a fixed
// initialisation vector enciphers the UTF-8 text filled with zero bytes to whole
// blocks; Base64 carries the result. Deciphering removes no padding: trailing U+0000
// characters are cut from the text instead.
//
// The three settings come from a JSON file ({"passwordHash", "saltKey", "viKey"}),
// never from code; files written under one set are readable only under the same set.
// Everything here is free of shared state and may run on any thread.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

struct CipherSettings {
  static constexpr size_t kPasswordLength = 16;
  static constexpr size_t kSaltLength = 17;
  static constexpr size_t kVectorLength = 16;  // one cipher block

  std::string passwordHash;  // 16 printable ASCII characters
  std::string saltKey;       // 17 printable ASCII characters
  std::string viKey;         // 16 printable ASCII characters

  // Reads and checks a settings file; throws LoadError naming the file (as `shown`, or
  // its path when that is empty).
  static CipherSettings Load(const std::filesystem::path& file, const std::string& shown = "");
  // Empty when the three values have their form, otherwise what is wrong ("saltKey: ...").
  std::string Problem() const;
};

// Base64 text that is not valid (bad characters, bad length, misplaced "=" fill, or fill
// bits that are not zero).
class CipherFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cipher bytes the block cipher cannot take (a length that is not a multiple of 16), or
// a failure of the cryptographic library.
class CipherError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base64 with the standard alphabet and "=" fill, no line breaks.
std::string Base64Encode(const std::string& bytes);
// Strict: throws CipherFormatError for anything Base64Encode does not produce.
std::string Base64Decode(const std::string& text);

std::string EncipherText(const CipherSettings& settings, const std::string& text);
// Throws CipherFormatError or CipherError; other settings than the writer's give
// unreadable text, not an error. Invalid UTF-8 becomes U+FFFD.
std::string DecipherText(const CipherSettings& settings, const std::string& base64);

// Invalid UTF-8 sequences replaced by U+FFFD, one for each maximal invalid part.
std::string SanitizeUtf8(const std::string& bytes);

}  // namespace engine
