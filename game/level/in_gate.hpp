#pragma once
// A gate (a trigger) that moves each object with its tag to its out-gate; the moved body
// keeps its velocity, rotation and spin.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/level/out_gate.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class InGate : public engine::Component {
  SCRIBBALL_TYPE(InGate)

 public:
  static void Describe(engine::TypeBuilder<InGate>& t) {
    t.Field("affectTag", &InGate::affectTag).Field("outGate", &InGate::outGate);
  }

  std::string affectTag = "Ball";
  // None: the gate does nothing.
  engine::Ref<OutGate> outGate;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
