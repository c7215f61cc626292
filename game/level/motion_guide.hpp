#pragma once
// Draws the faint track of a straight mover: a world-space line through the two
// amplitude points along its direction, laid once on the first frame so it stays put
// while the obstacle travels along it. Drawing only; it changes nothing in play.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class MotionGuide : public engine::Component {
  SCRIBBALL_TYPE(MotionGuide)

 public:
  static void Describe(engine::TypeBuilder<MotionGuide>&) {}

  void Start() override;
};

}  // namespace game
