#pragma once
// How many balls a level needs in its goal; the goal counts `countdownGoal` down.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class TargetScore : public engine::Component {
  SCRIBBALL_TYPE(TargetScore)

 public:
  static void Describe(engine::TypeBuilder<TargetScore>& t) {
    t.Field("levelGoal", &TargetScore::levelGoal);
  }

  int levelGoal = 1;
  // Balls still needed in the current level.
  static int countdownGoal;

  void Start() override { countdownGoal = levelGoal; }

  static void ResetForTests() { countdownGoal = 0; }
};

}  // namespace game
