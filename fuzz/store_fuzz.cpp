// The settings database: the input is the file's bytes. The store opens it (or moves it
// aside, or runs in memory), reads, writes and commits without a crash, and whatever it
// then holds reads back the same from a fresh store.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/storage/settings_store.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // In memory where there is a shared-memory folder: every commit waits for its sync.
  static const std::filesystem::path dir =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("scribball-store-fuzz-" + std::to_string(getpid()));
  engine::Log::SetEcho(false);
  engine::Log::Clear();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  auto file = dir / "settings.db";
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  bool persistent = false;
  {
    engine::SettingsStore store(file);
    persistent = store.persistent();
    (void)store.GetInt("Star1", 0);
    (void)store.HasKey("UnLockCLASSIC2");
    store.SetInt("CompletedCLASSIC1", 1);
    store.SetInt("UnLockCLASSIC2", 1);
    if (store.Commit() != persistent) std::abort();
  }
  if (persistent) {
    engine::SettingsStore again(file);
    if (again.GetInt("CompletedCLASSIC1", 0) != 1 || again.GetInt("UnLockCLASSIC2", 0) != 1)
      std::abort();
  }
  std::filesystem::remove_all(dir, ec);
  return 0;
}
