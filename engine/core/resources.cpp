/*
 * Guards and performs the reading of JSON files for the asset loaders. ReadJson and ReadJsonIn
 * both run CheckFileIn first, then ReadCheckedJson, and differ only in the root folder and the
 * name shown. Each failure on that path leaves as a LoadError, the type that Resources::Load
 * catches.
 */
#include "engine/core/resources.hpp"

#include "engine/core/json_text.hpp"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::string Resources::DisplayPath(const std::filesystem::path& file) const {
  // By the names alone: a link inside the folder is shown where it stands.
  auto rel = file.lexically_normal().lexically_relative(assetsDir_.lexically_normal());
  // A file outside the folder keeps its full path. Inside, the prefix is the fixed word "assets",
  // whatever the folder is called on disk.
  if (rel.empty() || rel.native().starts_with("..")) return file.string();
  return (std::filesystem::path("assets") / rel).generic_string();
}

bool Resources::IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' ||
      name.find("..") != std::string::npos)
    return false;
  // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and be
  // refused as control characters.
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool Resources::Inside(const std::filesystem::path& file) const {
  return Inside(assetsDir_, file);
}

bool Resources::Inside(const std::filesystem::path& root, const std::filesystem::path& file) {
  std::error_code ec;
  // weakly_canonical follows links in the part of the path that exists and accepts a missing rest.
  auto base = std::filesystem::weakly_canonical(std::filesystem::absolute(root, ec), ec);
  if (ec) return false;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  if (ec) return false;
  // Compares whole path steps, not text: "/a/assets2" seen from "/a/assets" is "../assets2" and is
  // refused, though it shares the prefix.
  auto rel = resolved.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

namespace {

void CheckFileIn(const std::filesystem::path& root, const std::filesystem::path& file,
                 uintmax_t most, const std::string& shown, const char* rootName) {
  std::error_code ec;
  // status follows links, so a dangling link reports "no such file". Pipes and devices are turned
  // away here, before an open that could block.
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw LoadError(shown, "", "no such file");
  if (std::filesystem::is_directory(status)) throw LoadError(shown, "", "a folder, not a file");
  if (!std::filesystem::is_regular_file(status)) throw LoadError(shown, "", "not a regular file");
  if (!Resources::Inside(root, file))
    throw LoadError(shown, "", std::string("a link that leads outside the ") + rootName);
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(shown, "", "cannot be read");
  if (size > most)
    throw LoadError(shown, "",
                    "larger than " + std::to_string(most >> 20) + " MiB (" +
                        std::to_string(size >> 20) + " MiB)");
}

// Checks neither place nor size and buffers the whole file, so CheckFileIn must run first.
Json ReadCheckedJson(const std::filesystem::path& file, const std::string& shown) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(shown, "", "cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return ParseJsonText(buffer.str());
  } catch (const JsonTextError& e) {
    // The parser's own path is kept, so the message points into the document.
    throw LoadError(shown, e.path, e.message);
  }
}

}  // namespace

void Resources::CheckFile(const std::filesystem::path& file, uintmax_t most) const {
  CheckFileIn(assetsDir_, file, most, DisplayPath(file), "assets folder");
}

Json Resources::ReadJson(const std::filesystem::path& file) const {
  CheckFile(file, kMaxJsonBytes);
  return ReadCheckedJson(file, DisplayPath(file));
}

Json Resources::ReadJsonIn(const std::filesystem::path& root, const std::filesystem::path& file,
                           const std::string& shown) {
  CheckFileIn(root, file, kMaxJsonBytes, shown, "folder");
  return ReadCheckedJson(file, shown);
}

}  // namespace engine
