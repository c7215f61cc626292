/*
 * Postpones the base class's spin through a routine; with canRotate false at the first frame,
 * nothing is scheduled.
 */
#include "game/level/rotatable_stuff.hpp"

namespace game {

void RotatableStuff::SetRotationConfiguration() {
  if (!canRotate) return;
  StartRoutine(IEStartRotate(delayStartTime));
}

engine::Routine RotatableStuff::IEStartRotate(float delay) {
  co_await engine::WaitForSeconds{delay};
  RotateStuff::SetRotationConfiguration();
}

}  // namespace game
