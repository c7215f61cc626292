#pragma once
#include "engine/core/reflection.hpp"

namespace game {

// DOWN: the gravity vector the controller found when it was created; UP: that vector
// negated.
enum class GravityDirection : int { DOWN = 0, UP = 1 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::GravityDirection, {"DOWN", 0}, {"UP", 1})
