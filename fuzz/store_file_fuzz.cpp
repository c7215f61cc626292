// A store file on the disk, of any size up to several pages: it is read (only a regular
// file, its head checked before the rest), deciphered under the shipped settings and
// parsed as a record, or turned away, without a crash. The string of a file that reads
// writes back to a stream that reads the same (the reader also takes forms the writer
// does not make: another object id, a length with needless bytes).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/reflection.hpp"
#include "engine/storage/nrbf_string.hpp"
#include "engine/storage/store_file.hpp"
#include "engine/storage/text_cipher.hpp"
#include "framework/persistence/file_demo.hpp"
#include "framework/persistence/record_json.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const engine::CipherSettings settings = engine::CipherSettings::Load(
      std::filesystem::path(SCRIBBALL_SOURCE_ASSETS) / "settings" / "cipher.json");
  static const std::filesystem::path file =
      (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                 : std::filesystem::temp_directory_path()) /
      ("scribball-store-file-fuzz-" + std::to_string(getpid()) + ".zo");
  std::string input(reinterpret_cast<const char*>(data), size);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(input.data(), static_cast<std::streamsize>(input.size()));
  std::string why;
  std::optional<std::string> text = engine::ReadStoreFile(file, why);
  std::error_code ec;
  std::filesystem::remove(file, ec);
  if (!text) {
    if (why.empty()) std::abort();
    return 0;
  }
  auto again = engine::ReadNrbfString(engine::WriteNrbfString(*text));
  if (!again || *again != *text) std::abort();
  try {
    std::string json = engine::DecipherText(settings, *text);
    framework::DataDemo record;
    framework::ParseRecord(record, framework::DataDemo::StaticType(), json, file.string());
    // What was read stores again and reads back the same.
    framework::DataDemo again;
    framework::ParseRecord(again, framework::DataDemo::StaticType(),
                           framework::RenderRecord(record, framework::DataDemo::StaticType()),
                           file.string());
    if (again.gold != record.gold) std::abort();
  } catch (const engine::CipherFormatError&) {
  } catch (const engine::CipherError&) {
  } catch (const engine::LoadError&) {
  }
  return 0;
}
