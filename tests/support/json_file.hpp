#pragma once
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace testing_support {

// A JSON file read whole; a missing file or one that is no JSON throws, which fails the test
// that reads it. Ordered by default, as the engine keeps its JSON.
template <class J = nlohmann::ordered_json>
J ReadJsonFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  return J::parse(in);
}

}  // namespace testing_support
