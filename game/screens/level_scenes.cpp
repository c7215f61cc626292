/*
 * Walks the scenes folder and keeps the .json files whose stem LevelOfScene turns into a positive
 * number.
 */
#include "game/screens/level_scenes.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

std::vector<int> LevelScenes() {
  std::vector<int> levels;
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return levels;
  // With an error code, a missing folder ends the loop instead of throwing, and the levels
  // gathered so far are returned.
  std::error_code ec;
  std::filesystem::directory_iterator it(runtime->resources().PathOf("scenes"), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& file = it->path();
    if (file.extension() != ".json") continue;
    if (int level = PlayingPanel::LevelOfScene(file.stem().string()); level > 0)
      levels.push_back(level);
  }
  // Directory iteration has no specified order.
  std::sort(levels.begin(), levels.end());
  return levels;
}

}  // namespace game
