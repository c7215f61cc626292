/*
 * Turns pointer callbacks into a shared 0 or 1 flag, which Start clears so that no earlier value
 * carries over.
 */
#include "game/level/area_checker.hpp"

#include "engine/core/runtime.hpp"
#include "game/state/static_data.hpp"

namespace game {

void AreaChecker::Start() {
  StaticData::TouchInArea = 0;
}

void AreaChecker::Update() {
  ShowItToMe = StaticData::TouchInArea;
}

void AreaChecker::OnPointerOver() {
  // At any time scale other than exactly 1, the flag keeps its value.
  if (!StaticData::LevelCompleted && engine::Time::timeScale() == 1.0f) StaticData::TouchInArea = 1;
}

void AreaChecker::OnPointerExit() {
  StaticData::TouchInArea = 0;
}

}  // namespace game
