/*
 * Joins the component's stored settings to a live Box2D body that the physics world creates and
 * removes. Enabling finds the world and hands it this component; from then on a changed setting is
 * stored first and then applied by the world, while without a world it just waits in its field.
 * Velocity and placement getters read the body when there is one and otherwise fall back to the
 * stored velocity or the transform. Setting a velocity, pushing or waking thaws a set-aside heap
 * before the body is touched. Angles are in degrees here and in radians inside Box2D.
 */
#include "engine/physics/rigidbody2d.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

namespace {
// A NaN or infinite component would spread through Box2D's solver to touching bodies, so vectors
// are tested before they reach it.
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
b2Vec2 B(Vector2 v) {
  return b2Vec2(v.x, v.y);
}
}  // namespace

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("linearDamping", &Rigidbody2D::linearDamping_)
      .Field("angularDamping", &Rigidbody2D::angularDamping_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("freezeRotation", &Rigidbody2D::freezeRotation_)
      .Field("collisionDetectionMode", &Rigidbody2D::collisionDetection_)
      .Field("settlesInHeaps", &Rigidbody2D::settlesInHeaps_)
      // The busiest level holds 5; every dynamic body meets every other in the broad
      // phase, and thousands stall each step.
      .MaxPerLoad(kMaxDynamicPerLoad, "dynamic bodies",
                  [](const Rigidbody2D& b) { return b.bodyType_ == RigidbodyType2D::DYNAMIC; });
}

// A frozen heap (set aside while asleep) is dynamic again before anything moves a body of it.
void Rigidbody2D::Thaw() {
  // A negative frozenGroup means the body is in no frozen heap, and the call does nothing.
  if (world_ && state_->frozenGroup >= 0) world_->impl().Thaw(*this);
}

// The state exists from construction on, so the methods test only state_->body, never state_
// itself.
Rigidbody2D::Rigidbody2D() : state_(std::make_unique<detail::BodyState>()) {}
// Defaulted here rather than in the header, because unique_ptr can delete BodyState only where
// that type is complete.
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() {
  Runtime* rt = Runtime::Current();
  // Without a runtime or a physics world the pointer stays null, and the component merely holds
  // its values.
  world_ = rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
  if (world_) world_->impl().AddBody(*this);
}

void Rigidbody2D::OnDisable() {
  // The world has to drop the body before the pointer to it is cleared.
  if (world_) world_->impl().RemoveBody(*this);
  world_ = nullptr;
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  // A number cast to the enum that matches none of the three types leaves the body as it was.
  if (type != RigidbodyType2D::DYNAMIC && type != RigidbodyType2D::KINEMATIC &&
      type != RigidbodyType2D::STATIC)
    return;
  bodyType_ = type;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
  // Passing false makes even a static body dynamic.
  SetBodyType(kinematic ? RigidbodyType2D::KINEMATIC : RigidbodyType2D::DYNAMIC);
}

Vector2 Rigidbody2D::velocity() const {
  if (!state_->body) return velocity_;
  b2Vec2 v = state_->body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  Thaw();
  if (!Finite(v)) return;
  // Stored even when there is no body, so velocity() still returns what was set.
  velocity_ = v;
  if (state_->body) state_->body->SetLinearVelocity(B(v));
}

float Rigidbody2D::angularVelocity() const {
  return state_->body ? state_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  Thaw();
  if (!std::isfinite(degreesPerSecond)) return;
  angularVelocity_ = degreesPerSecond;
  if (state_->body) state_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  if (!std::isfinite(scale)) return;
  gravityScale_ = scale;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetLinearDamping(float damping) {
  // Written as a negation so that NaN, which fails every comparison, is refused along with
  // negative values; infinity needs its own test.
  if (!(damping >= 0) || !std::isfinite(damping)) return;
  linearDamping_ = damping;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetAngularDamping(float damping) {
  if (!(damping >= 0) || !std::isfinite(damping)) return;
  angularDamping_ = damping;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
  freezeRotation_ = freeze;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
  collisionDetection_ = mode;
  if (world_) world_->impl().ApplyBodySettings(*this);
}

void Rigidbody2D::SetMass(float mass) {
  if (std::isnan(mass)) return;
  // The mass never reaches zero: 0 and -3 both become 0.0001, and an infinite mass becomes 1e9.
  mass_ = std::isfinite(mass) ? std::max(mass, 0.0001f) : 1e9f;
  if (world_) world_->impl().ApplyMass(*this);
}

Vector2 Rigidbody2D::centerOfMass() const {
  if (explicitCenter_) return centerOfMass_;
  // The cached centre is read only after the world has synced, so this const getter can cause work
  // in the world; inertia() does the same.
  if (world_) world_->SyncTransforms();
  return state_->shapeCentre;
}

void Rigidbody2D::SetCenterOfMass(Vector2 local) {
  if (!Finite(local)) return;
  explicitCenter_ = true;
  centerOfMass_ = local;
  if (world_) world_->impl().ApplyMass(*this);
}

void Rigidbody2D::ResetCenterOfMass() {
  // centerOfMass_ keeps its old value but is ignored while the flag is off.
  explicitCenter_ = false;
  if (world_) world_->impl().ApplyMass(*this);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
  Vector2 c = centerOfMass();
  if (state_->body) {
    b2Vec2 w = state_->body->GetWorldPoint(B(c));
    return {w.x, w.y};
  }
  // Without a body the same point comes from the transform: centre (1, 0), rotation 180 and
  // position (2, 3) give (1, 3).
  Vector2 p = position();
  return p + Rotate(c, rotation());
}

float Rigidbody2D::inertia() const {
  if (world_) world_->SyncTransforms();
  return state_->inertia;
}

Vector2 Rigidbody2D::position() const {
  if (state_->body) {
    b2Vec2 p = state_->body->GetPosition();
    return {p.x, p.y};
  }
  return transform() ? transform()->position().xy() : Vector2{};
}

float Rigidbody2D::rotation() const {
  if (state_->body) return state_->body->GetAngle() * kRad2Deg;
  return transform() ? transform()->rotation() : 0;
}

void Rigidbody2D::MovePosition(Vector2 p) {
  if (!Finite(p)) return;
  if (!state_->body) {
    // With no body there is nothing to sweep, so the object jumps at once and keeps its z.
    if (transform()) transform()->SetPosition({p.x, p.y, transform()->position().z});
    return;
  }
  // Only the target is recorded, so position() still returns the old place until a step runs, and
  // a second call before then replaces the first.
  state_->moveQueued = true;
  state_->moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
  if (!std::isfinite(degrees)) return;
  if (!state_->body) {
    if (transform()) transform()->SetRotation(degrees);
    return;
  }
  state_->rotateQueued = true;
  state_->rotateTarget = degrees;
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  Thaw();
  // Without a body a push is lost, not kept for later as a velocity is.
  if (!state_->body || !Finite(force)) return;
  // An impulse changes the velocity at once, a force over the next step: on a mass of 2, an
  // impulse of 6 adds 3 m/s, while a force of 6 adds 0.06 m/s in a step of 0.02 s.
  if (mode == ForceMode2D::IMPULSE)
    state_->body->ApplyLinearImpulseToCenter(B(force), true);
  else
    state_->body->ApplyForceToCenter(B(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  Thaw();
  if (!state_->body || !Finite(force) || !Finite(worldPoint)) return;
  // A push away from the mass centre also turns the body: (0, 10) applied 2 to the right of it
  // gives a torque of 20.
  if (mode == ForceMode2D::IMPULSE)
    state_->body->ApplyLinearImpulse(B(force), B(worldPoint), true);
  else
    state_->body->ApplyForce(B(force), B(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  Thaw();
  if (!state_->body || !std::isfinite(torque)) return;
  if (mode == ForceMode2D::IMPULSE)
    state_->body->ApplyAngularImpulse(torque, true);
  else
    state_->body->ApplyTorque(torque, true);
}

bool Rigidbody2D::IsAwake() const {
  return state_->body && state_->body->IsAwake();
}
void Rigidbody2D::WakeUp() {
  Thaw();
  if (state_->body) state_->body->SetAwake(true);
}
void Rigidbody2D::Sleep() {
  // Box2D clears the velocity and pending forces of a body put to sleep, so WakeUp() does not
  // bring its motion back.
  if (state_->body) state_->body->SetAwake(false);
}

Json Rigidbody2D::DescribeState() const {
  Vector2 v = velocity(), c = centerOfMass(), p = position();
  return Json{{"bodyType", EnumName(bodyType_)},
              {"mass", mass_},
              {"centerOfMass", Json::array({c.x, c.y})},
              {"inertia", inertia()},
              {"velocity", Json::array({v.x, v.y})},
              {"angularVelocity", angularVelocity()},
              {"position", Json::array({p.x, p.y})},
              {"rotation", rotation()},
              {"awake", IsAwake()}};
}

}  // namespace engine
