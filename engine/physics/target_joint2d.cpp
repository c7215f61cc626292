/*
 * Holds the settings of a spring pull and registers it with the physics world while enabled.
 * SetTarget also reaches a live Box2D mouse joint at once, whereas the other setters only store
 * their value. Input that is not finite leaves the old value in place.
 */
#include "engine/physics/target_joint2d.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

void TargetJoint2D::Describe(TypeBuilder<TargetJoint2D>& t) {
  t.Field("anchor", &TargetJoint2D::anchor_)
      .Field("target", &TargetJoint2D::target_)
      .Field("autoConfigureTarget", &TargetJoint2D::autoConfigureTarget_)
      .Field("frequency", &TargetJoint2D::frequency_)
      .Field("dampingRatio", &TargetJoint2D::dampingRatio_)
      .Field("maxForce", &TargetJoint2D::maxForce_);
}

TargetJoint2D::~TargetJoint2D() = default;

void TargetJoint2D::OnEnable() {
  Runtime* rt = Runtime::Current();
  world_ = rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
  if (world_) world_->impl().AddJoint(*this);
}

void TargetJoint2D::OnDisable() {
  if (world_) world_->impl().RemoveJoint(*this);
  // Cleared after RemoveJoint, which is reached through it.
  world_ = nullptr;
}

void TargetJoint2D::SetTarget(Vector2 world) {
  if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
  target_ = world;
  // Records that a target was chosen, which the value cannot show, since (0, 0) is a valid target.
  targetSet_ = true;
  // joint_ is a void pointer so the header needs no Box2D type; the cast relies on it pointing to
  // a b2MouseJoint.
  if (joint_) static_cast<b2MouseJoint*>(joint_)->SetTarget(b2Vec2(world.x, world.y));
}

void TargetJoint2D::SetAnchor(Vector2 local) {
  if (std::isfinite(local.x) && std::isfinite(local.y)) anchor_ = local;
}

void TargetJoint2D::SetFrequency(float hz) {
  // NaN fails the comparison and infinity the second test; zero is accepted.
  if (hz >= 0 && std::isfinite(hz)) frequency_ = hz;
}

void TargetJoint2D::SetDampingRatio(float ratio) {
  if (ratio >= 0 && std::isfinite(ratio)) dampingRatio_ = ratio;
}

void TargetJoint2D::SetMaxForce(float force) {
  if (force >= 0 && std::isfinite(force)) maxForce_ = force;
}

}  // namespace engine
