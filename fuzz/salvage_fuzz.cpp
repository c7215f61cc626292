// Salvaging a damaged settings database: the input is a 4-byte big-endian length n, then
// n bytes of the database file and the rest as its write-ahead log. Both passes (SQLite's
// walks and the page reader) run over any bytes without a crash, and never claim more
// readable rows than keys they saw.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/storage/settings_salvage.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path dir =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("scribball-salvage-fuzz-" + std::to_string(getpid()));
  std::string_view input(reinterpret_cast<const char*>(data), size);
  size_t length = 0;
  for (size_t i = 0; i < 4 && i < input.size(); ++i)
    length = (length << 8) | static_cast<uint8_t>(input[i]);
  input.remove_prefix(std::min<size_t>(4, input.size()));
  std::string_view database = input.substr(0, std::min(length, input.size()));
  std::string_view log = input.substr(database.size());

  engine::SalvagedSettings pages = engine::SalvageSettingsPages(database, log);
  if (pages.rows.size() > pages.known) std::abort();

  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir, ec);
  auto file = dir / "settings.db.damaged";
  std::ofstream(file, std::ios::binary)
      .write(database.data(), static_cast<std::streamsize>(database.size()));
  if (!log.empty())
    std::ofstream(dir / "settings.db.damaged-wal", std::ios::binary)
        .write(log.data(), static_cast<std::streamsize>(log.size()));
  engine::SalvagedSettings both = engine::SalvageSettings(file);
  if (both.rows.size() > both.known || both.rows.size() < pages.rows.size()) std::abort();
  std::filesystem::remove_all(dir, ec);
  return 0;
}
