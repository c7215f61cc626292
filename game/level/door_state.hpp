/*
 * Numbers door motions; KeyOfDoor's arithmetic relies on OPENING and CLOSING being 0 and 1.
 */
#pragma once
#include "engine/core/reflection.hpp"

namespace game {

enum class DoorState : int { OPENING = 0, CLOSING = 1, STOP = 2 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::DoorState, {"OPENING", 0}, {"CLOSING", 1}, {"STOP", 2})
