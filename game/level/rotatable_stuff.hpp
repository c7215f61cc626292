#pragma once
// A spinning obstacle that can be switched off and starts after a delay.
#include "engine/core/reflection.hpp"
#include "engine/core/routine.hpp"
#include "game/level/rotate_stuff.hpp"

namespace game {

class RotatableStuff : public RotateStuff {
  SCRIBBALL_TYPE(RotatableStuff)

 public:
  static void Describe(engine::TypeBuilder<RotatableStuff>& t) {
    DescribeRotator(t);
    t.Field("canRotate", &RotatableStuff::canRotate)
        .Field("delayStartTime", &RotatableStuff::delayStartTime);
  }

  // Only ever spins when true.
  bool canRotate = false;
  // Seconds of game time between the first frame and the start of spinning.
  float delayStartTime = 0;

  void SetRotationConfiguration() override;

 private:
  engine::Routine IEStartRotate(float delay);
};

}  // namespace game
