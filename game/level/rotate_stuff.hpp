#pragma once
// A spinning obstacle: gives its own rigid body a constant angular velocity on its first
// frame.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

class RotateStuff : public engine::Component {
  SCRIBBALL_TYPE(RotateStuff)

 public:
  static void Describe(engine::TypeBuilder<RotateStuff>& t) { DescribeRotator(t); }

  // Degrees per second, counter-clockwise.
  float rotationSpeed = 0;
  engine::Ref<engine::Rigidbody2D> myRig2D;

  virtual void SetRotationConfiguration();

  void Awake() override;
  void Start() override { SetRotationConfiguration(); }

 protected:
  template <class T>
  static void DescribeRotator(engine::TypeBuilder<T>& t) {
    t.Field("rotationSpeed", &RotateStuff::rotationSpeed);
  }
};

}  // namespace game
