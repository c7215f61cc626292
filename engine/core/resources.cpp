#include "engine/core/resources.hpp"

#include <fstream>
#include <sstream>

namespace engine {

Resources::Resources(std::filesystem::path assetsDir) : assetsDir_(std::move(assetsDir)) {}

std::string Resources::DisplayPath(const std::filesystem::path& file) const {
  std::error_code ec;
  auto rel = std::filesystem::relative(file, assetsDir_, ec);
  if (ec || rel.empty() || rel.native().starts_with("..")) return file.string();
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

Json Resources::ReadJson(const std::filesystem::path& file) const {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw LoadError(DisplayPath(file), "", "cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  try {
    return Json::parse(buffer.str());
  } catch (const Json::exception& e) {
    // Not only parse errors: a number beyond double's range ("1e400") is out_of_range.
    // nlohmann's text is "[json.exception.parse_error.101] parse error at line 3, ...".
    std::string what = e.what();
    auto at = what.find("] ");
    if (at != std::string::npos) what = what.substr(at + 2);
    throw LoadError(DisplayPath(file), "", "malformed JSON: " + what);
  }
}

}  // namespace engine
