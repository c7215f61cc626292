/*
 * Runs text through the engine's cipher with settings loaded from disk again on each call, so a
 * new choice of file counts from the next call. Both directions share one path lookup, which
 * prefers the chosen file over the running engine's asset.
 */
#include "framework/persistence/cryptography.hpp"

#include <mutex>

#include "engine/core/reflection.hpp"
#include "engine/core/runtime.hpp"
#include "engine/storage/text_cipher.hpp"

namespace framework {

namespace {

std::mutex mutex;
std::filesystem::path chosen;

// Read on every call: settings files are tiny next to the key derivation.
engine::CipherSettings Settings() {
  std::filesystem::path file = Cryptography::SettingsFile();
  // Empty means that no file was chosen and no engine is running.
  if (file.empty())
    throw engine::LoadError(Cryptography::kSettingsAsset, "", "no assets folder to read it from");
  return engine::CipherSettings::Load(file);
}

}  // namespace

std::string Cryptography::Encrypt(const std::string& input) {
  return engine::EncipherText(Settings(), input);
}

std::string Cryptography::Decrypt(const std::string& encryptedText) {
  return engine::DecipherText(Settings(), encryptedText);
}

void Cryptography::UseSettingsFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex);
  chosen = file;
}

std::filesystem::path Cryptography::SettingsFile() {
  {
    // The inner scope releases the lock before the runtime is asked; the mutex guards just the
    // chosen path.
    std::lock_guard lock(mutex);
    if (!chosen.empty()) return chosen;
  }
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? runtime->assetsDir() / kSettingsAsset : std::filesystem::path();
}

}  // namespace framework
