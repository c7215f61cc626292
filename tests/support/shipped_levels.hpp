#pragma once
// The shipped "Level<number>" scenes, and copies of a level without some of its objects.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/harness.hpp"

namespace testing_support {

// Level numbers of the shipped "Level<number>" scenes, in order.
std::vector<int> ShippedLevels();

// Writes a copy of the level's scene into the scratch assets without the named top-level
// objects (named by "name", else by "prefab"); returns the names it did not find.
std::vector<std::string> WriteWithout(const ScratchAssets& assets, const std::string& level,
                                      const nlohmann::json& scene,
                                      const std::vector<std::string>& names);

}  // namespace testing_support
