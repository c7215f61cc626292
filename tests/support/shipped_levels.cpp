/*
 * Finds the numbered level scenes by file name and writes reduced copies of a scene into a test's
 * scratch assets.
 */
#include "tests/support/shipped_levels.hpp"

#include <algorithm>
#include <regex>
#include <set>

namespace testing_support {

std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  static const std::regex name(R"(Level([0-9]{1,3})\.json)");
  for (auto& e : std::filesystem::directory_iterator(SourceAssets() / "scenes")) {
    std::smatch m;
    // Kept in a variable because the match results point into it.
    std::string file = e.path().filename().string();
    if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
  }
  // Directory order is unspecified; sorting the numbers puts 2 before 10.
  std::sort(levels.begin(), levels.end());
  return levels;
}

// Needs an "objects" array in the scene. With objects Ball, Ball, Star and names Ball, Wall, the
// copy keeps Star and the result is Wall; the file is written even then.
std::vector<std::string> WriteWithout(const ScratchAssets& assets, const std::string& level,
                                      const nlohmann::json& scene,
                                      const std::vector<std::string>& names) {
  nlohmann::json copy = scene;
  copy["objects"] = nlohmann::json::array();
  std::set<std::string> found;
  for (auto& o : scene["objects"]) {
    std::string name = o.value("name", o.value("prefab", ""));
    if (std::find(names.begin(), names.end(), name) != names.end())
      found.insert(name);
    else
      copy["objects"].push_back(o);
  }
  std::vector<std::string> missing;
  for (auto& name : names)
    if (!found.count(name)) missing.push_back(name);
  assets.Write("scenes/" + level + ".json", copy.dump(2));
  return missing;
}

}  // namespace testing_support
