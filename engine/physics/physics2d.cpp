/*
 * Forwards static physics calls to the PhysicsWorld of the current runtime, which is looked up
 * again on each call rather than cached. With no runtime or world, setters do nothing and queries
 * return a fixed default.
 */
#include "engine/physics/physics2d.hpp"

namespace engine {

PhysicsWorld* Physics2D::world() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<PhysicsWorld>() : nullptr;
}

Vector2 Physics2D::gravity() {
  PhysicsWorld* w = world();
  // Matches the gravity WorldImpl starts Box2D with.
  return w ? w->gravity() : Vector2{0, -9.81f};
}

void Physics2D::SetGravity(Vector2 g) {
  if (PhysicsWorld* w = world()) w->SetGravity(g);
}

bool Physics2D::simulated() {
  PhysicsWorld* w = world();
  return !w || w->simulated();
}

void Physics2D::SetSimulated(bool on) {
  if (PhysicsWorld* w = world()) w->SetSimulated(on);
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = world()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = world();
  return w && w->GetIgnoreLayerCollision(a, b);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  PhysicsWorld* w = world();
  return w ? w->OverlapPoint(point, layerMask) : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask) {
  PhysicsWorld* w = world();
  // A default hit is also what the world returns when the ray meets nothing, so callers handle
  // both cases alike.
  return w ? w->Raycast(origin, direction, distance, layerMask) : RaycastHit2D{};
}

void Physics2D::SyncTransforms() {
  if (PhysicsWorld* w = world()) w->SyncTransforms();
}

}  // namespace engine
