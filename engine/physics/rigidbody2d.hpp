#pragma once
// A 2D rigid body: dynamic (moved by forces and contacts), kinematic (moved only by its
// velocity or by code) or static. Its colliders are the ones on its object and on child
// objects without a body of their own.
//
// Mass is always the set mass (1 by default), never computed from collider area. The
// mass centre follows the shapes' centroid until SetCenterOfMass fixes it; rotational
// inertia is that of the shapes, scaled to the mass, about the mass centre.
#include <memory>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

namespace detail {
struct BodyState;
class WorldImpl;
}  // namespace detail
class PhysicsWorld;

enum class RigidbodyType2D { DYNAMIC = 0, KINEMATIC = 1, STATIC = 2 };
enum class ForceMode2D { FORCE = 0, IMPULSE = 1 };
// CONTINUOUS keeps a fast body from passing through other moving bodies too.
enum class CollisionDetectionMode2D { DISCRETE = 0, CONTINUOUS = 1 };

}  // namespace engine

SCRIBBALL_ENUM_NAMES(engine::RigidbodyType2D, {"DYNAMIC", 0}, {"KINEMATIC", 1}, {"STATIC", 2})
SCRIBBALL_ENUM_NAMES(engine::ForceMode2D, {"FORCE", 0}, {"IMPULSE", 1})
SCRIBBALL_ENUM_NAMES(engine::CollisionDetectionMode2D, {"DISCRETE", 0}, {"CONTINUOUS", 1})

namespace engine {

class Rigidbody2D : public Component {
  SCRIBBALL_TYPE(Rigidbody2D)
 public:
  static void Describe(TypeBuilder<Rigidbody2D>& t);
  // Dynamic bodies one scene or prefab load may make: the busiest level has 5, the window
  // heap benchmark loads 500 strokes.
  static constexpr size_t kMaxDynamicPerLoad = 1000;
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::KINEMATIC; }
  // On: kinematic; off: dynamic.
  void SetIsKinematic(bool kinematic);

  Vector2 velocity() const;
  void SetVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degreesPerSecond);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float linearDamping() const { return linearDamping_; }
  void SetLinearDamping(float damping);
  float angularDamping() const { return angularDamping_; }
  void SetAngularDamping(float damping);
  bool freezeRotation() const { return freezeRotation_; }
  void SetFreezeRotation(bool freeze);
  CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);
  // Off by default. On, for bodies that lie in heaps such as strokes (never a ball): the
  // world puts the body to sleep with every body it touches once all of them have settled,
  // even while a heap's jitter keeps Box2D's own sleep from them, and two such bodies that
  // overlap deeply pass through each other rather than fight (see PhysicsWorld).
  bool settlesInHeaps() const { return settlesInHeaps_; }
  void SetSettlesInHeaps(bool on) { settlesInHeaps_ = on; }

  float mass() const { return mass_; }
  void SetMass(float mass);  // at least 0.0001
  // Body space (the object's own frame, unscaled).
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  // Back to the shapes' centroid.
  void ResetCenterOfMass();
  bool hasExplicitCenterOfMass() const { return explicitCenter_; }
  Vector2 worldCenterOfMass() const;
  // About the mass centre, kg m^2.
  float inertia() const;

  // The body's placement (the transform's, before the first step).
  Vector2 position() const;
  float rotation() const;  // degrees
  // Moves the body to the point during the next step, sweeping through what lies between.
  void MovePosition(Vector2 position);
  void MoveRotation(float degrees);

  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::FORCE);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::FORCE);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::FORCE);

  bool IsAwake() const;
  void WakeUp();
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  Json DescribeState() const override;

 private:
  friend class detail::WorldImpl;
  void Thaw();
  RigidbodyType2D bodyType_ = RigidbodyType2D::DYNAMIC;
  float mass_ = 1;
  float linearDamping_ = 0;
  float angularDamping_ = 0.05f;
  float gravityScale_ = 1;
  bool freezeRotation_ = false;
  CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::DISCRETE;
  bool settlesInHeaps_ = false;
  bool explicitCenter_ = false;
  Vector2 centerOfMass_;
  // Kept while the body is not in the world.
  Vector2 velocity_;
  float angularVelocity_ = 0;
  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<detail::BodyState> state_;
};

}  // namespace engine
