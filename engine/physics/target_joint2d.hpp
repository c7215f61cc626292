#pragma once
// Pulls a point of its object's rigid body toward a world target like a damped spring,
// with a force of at most maxForce. Needs a dynamic Rigidbody2D on the same object.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

namespace detail {
class WorldImpl;
}
class PhysicsWorld;

class TargetJoint2D : public Component {
  SCRIBBALL_TYPE(TargetJoint2D)
 public:
  static void Describe(TypeBuilder<TargetJoint2D>& t);
  ~TargetJoint2D() override;

  Vector2 target() const { return target_; }
  void SetTarget(Vector2 world);
  // The pulled point in the body's own space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 local);
  float frequency() const { return frequency_; }  // Hz
  void SetFrequency(float hz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class detail::WorldImpl;
  Vector2 target_;
  Vector2 anchor_;
  float frequency_ = 5;
  float dampingRatio_ = 1;
  float maxForce_ = 1000;
  // When set, the first step takes the anchor's current world point as the target, so
  // a joint that was never aimed does not yank its body to the origin.
  bool autoConfigureTarget_ = true;
  bool targetSet_ = false;
  PhysicsWorld* world_ = nullptr;
  void* joint_ = nullptr;      // the world's joint
  void* jointBody_ = nullptr;  // the body it was made on
  Vector2 builtAnchor_;
};

}  // namespace engine
