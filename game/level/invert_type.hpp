#pragma once
#include "engine/core/reflection.hpp"

namespace game {

// The kind of a gravity switch, carried as a plain int by the gravity-change event.
enum class InvertType : int { ONLY_DOWN = 0, ONLY_UP = 1, INVERT = 2 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::InvertType, {"ONLY_DOWN", 0}, {"ONLY_UP", 1}, {"INVERT", 2})
