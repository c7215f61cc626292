/*
 * Defines the shared class-wide values with their state at program start.
 */
#include "game/state/static_data.hpp"
#include "game/state/target_score.hpp"

namespace game {

int StaticData::TouchInArea = 0;
bool StaticData::LevelCompleted = false;
int TargetScore::countdownGoal = 0;

}  // namespace game
