#pragma once
// A gravity switch: a trigger that asks for a gravity change of its kind each time a
// ball enters it.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "game/level/invert_type.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class InvertGravityTrigger : public engine::Component {
  SCRIBBALL_TYPE(InvertGravityTrigger)

 public:
  static void Describe(engine::TypeBuilder<InvertGravityTrigger>& t) {
    t.Field("invertType", &InvertGravityTrigger::invertType);
  }

  InvertType invertType = InvertType::ONLY_DOWN;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
