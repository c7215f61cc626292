#pragma once
// The level scenes the game ships: the numbers N of every assets/scenes/LevelN.json.
#include <vector>

namespace game {

// Ascending level numbers of the level scenes present (empty without a runtime).
std::vector<int> LevelScenes();

}  // namespace game
