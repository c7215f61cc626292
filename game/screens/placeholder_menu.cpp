/*
 * Stores the level number before loading its scene: 3 sets playingLevel to 3 and loads Level3.
 */
#include "game/screens/placeholder_menu.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void PlaceholderMenu::ButtonLevel(int level) {
  GameManager::playingLevel = level;
  engine::Scenes::LoadScene("Level" + std::to_string(level));
}

}  // namespace game
