#include "game/game_types.hpp"

#include "engine/core/reflection.hpp"

namespace game {

void RegisterGameTypes() {}

}  // namespace game
