#pragma once
// Reading a store file (the binary stream of nrbf_string.hpp) from the disk without
// trusting it: only a regular file is opened for reading (a pipe would hang the open, a
// device never ends), its head is checked before anything else is read, its size must
// be the one the head declares, and no file above kMaxStoreFileBytes is read at all.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Records are small (a few kilobytes); the bound leaves room for very large ones.
constexpr size_t kMaxStoreFileBytes = size_t{16} << 20;

// The root string of the store file, or nothing with the reason in `why`.
std::optional<std::string> ReadStoreFile(const std::filesystem::path& file, std::string& why);

}  // namespace engine
