/*
 * Defines the two play modes, their fixed numbers and reflected names.
 */
#pragma once
#include "engine/core/reflection.hpp"

namespace game {

enum class PlayMode : int { CLASSIC = 0, COUNTDOWN = 1 };

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::PlayMode, {"CLASSIC", 0}, {"COUNTDOWN", 1})
