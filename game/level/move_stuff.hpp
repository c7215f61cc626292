#pragma once
// The base of velocity-driven movers: the obstacle moves by its own rigid body's
// velocity, never by its transform, so the physics engine carries what rests on it.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

class MoveStuff : public engine::Component {
  SCRIBBALL_TYPE(MoveStuff)

 public:
  static void Describe(engine::TypeBuilder<MoveStuff>& t) { DescribeMover(t); }

  // World units per second.
  float moveSpeed = 1;
  // Normalised in place when created; a zero vector stays zero.
  engine::Vector2 moveDirection;
  engine::Ref<engine::Rigidbody2D> myRig2D;

  // Called once when created.
  virtual void Setup() {}
  // Called every physics step.
  virtual void Check() {}

  void Awake() override;
  void FixedUpdate() override { Check(); }

 protected:
  template <class T>
  static void DescribeMover(engine::TypeBuilder<T>& t) {
    t.Field("moveSpeed", &MoveStuff::moveSpeed).Field("moveDirection", &MoveStuff::moveDirection);
  }
};

}  // namespace game
