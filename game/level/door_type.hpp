#pragma once
#include "engine/core/reflection.hpp"

namespace game {

// The direction a door extends from its hinge; fixes the door's rotation when created.
enum class DoorType : int { LET_TO_RIGHT = 0, RIGHT_TO_LEFT = 1, UP_TO_DOWN = 2, DOWN_TO_UP = 3 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::DoorType, {"LET_TO_RIGHT", 0}, {"RIGHT_TO_LEFT", 1}, {"UP_TO_DOWN", 2},
                     {"DOWN_TO_UP", 3})
