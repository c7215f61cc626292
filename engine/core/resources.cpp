#include "engine/core/resources.hpp"

#include "engine/core/json_text.hpp"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::string Resources::DisplayPath(const std::filesystem::path& file) const {
  // By the names alone: a link inside the folder is shown where it stands.
  auto rel = file.lexically_normal().lexically_relative(assetsDir_.lexically_normal());
  if (rel.empty() || rel.native().starts_with("..")) return file.string();
  return (std::filesystem::path("assets") / rel).generic_string();
}

bool Resources::IsSafeName(const std::string& name) {
  if (name.empty() || name.front() == '/' || name.back() == '/' ||
      name.find("..") != std::string::npos)
    return false;
  for (char c : name)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

bool Resources::Inside(const std::filesystem::path& file) const {
  std::error_code ec;
  auto root = std::filesystem::weakly_canonical(std::filesystem::absolute(assetsDir_, ec), ec);
  if (ec) return false;
  auto resolved = std::filesystem::weakly_canonical(std::filesystem::absolute(file, ec), ec);
  if (ec) return false;
  auto rel = resolved.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

void Resources::CheckFile(const std::filesystem::path& file, uintmax_t most) const {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (!std::filesystem::exists(status)) throw LoadError(DisplayPath(file), "", "no such file");
  if (std::filesystem::is_directory(status))
    throw LoadError(DisplayPath(file), "", "a folder, not a file");
  if (!std::filesystem::is_regular_file(status))
    throw LoadError(DisplayPath(file), "", "not a regular file");
  if (!Inside(file))
    throw LoadError(DisplayPath(file), "", "a link that leads outside the assets folder");
  auto size = std::filesystem::file_size(file, ec);
  if (ec) throw LoadError(DisplayPath(file), "", "cannot be read");
  if (size > most)
    throw LoadError(DisplayPath(file), "",
                    "larger than " + std::to_string(most >> 20) + " MiB (" +
                        std::to_string(size >> 20) + " MiB)");
}

Json Resources::ReadJson(const std::filesystem::path& file) const {
  CheckFile(file, kMaxJsonBytes);
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(DisplayPath(file), "", "cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return ParseJsonText(buffer.str());
  } catch (const JsonTextError& e) {
    throw LoadError(DisplayPath(file), e.path, e.message);
  }
}

}  // namespace engine
