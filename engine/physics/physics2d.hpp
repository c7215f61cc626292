#pragma once
// The physics world of the current runtime, in the engine's style.
#include <limits>

#include "engine/core/math.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

struct Physics2D {
  static constexpr int kAllLayers = -1;
  // Every layer but "Ignore Raycast" (layer 2).
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static PhysicsWorld* world();

  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kDefaultRaycastLayers);
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              int layerMask = kDefaultRaycastLayers);
  static void SyncTransforms();
  // Whether the fixed steps step the world (see PhysicsWorld::SetSimulated).
  static bool simulated();
  static void SetSimulated(bool on);
};

}  // namespace engine
