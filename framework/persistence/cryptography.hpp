#pragma once
// The text cipher of the file store: Encrypt turns a text into the Base64 form of its
// AES-256-CBC cipher bytes, Decrypt turns it back (see engine/storage/text_cipher.hpp
// for the parameters). The key settings come from assets/settings/cipher.json of the
// running engine, or from a settings file of the same form chosen with UseSettingsFile.
//
// Errors reach the caller unchanged: engine::CipherFormatError for text that is not
// Base64, engine::CipherError for cipher bytes of a wrong length, engine::LoadError for
// a missing or malformed settings file. Nothing is logged; any thread may call.
#include <filesystem>
#include <string>

namespace framework {

class Cryptography {
 public:
  static std::string Encrypt(const std::string& input);
  static std::string Decrypt(const std::string& encryptedText);

  // The settings file in use; an empty path goes back to the assets' own.
  static void UseSettingsFile(const std::filesystem::path& file);
  static std::filesystem::path SettingsFile();

  static constexpr const char* kSettingsAsset = "settings/cipher.json";
};

}  // namespace framework
