#pragma once
// Marks the exit of an in-gate and gives its position.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class OutGate : public engine::Component {
  SCRIBBALL_TYPE(OutGate)

 public:
  static void Describe(engine::TypeBuilder<OutGate>&) {}
};

}  // namespace game
