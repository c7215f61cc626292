#pragma once
// The one physics world of a runtime, an engine system. Each fixed step it moves bodies
// whose transforms code has written (a teleport keeps the velocity), steps Box2D by
// 0.02 s (8 velocity and 3 position iterations), writes the bodies' placement back to
// their transforms and then sends the contact notifications of that step: one begin or
// end per collider pair, to the components of both objects.
//
// Heaps (bodies that settle in heaps, Rigidbody2D::settlesInHeaps): a pile of bodies is one
// Box2D island, which sleeps only when every body in it stays under Box2D's small sleep
// speeds for half a second, and in a heap some body always jitters above them. Over windows
// of kSettleWindowSteps steps, a heap body is calm when no step of it was faster than
// kSettlePeakSpeed or kSettlePeakTurn and either it moved and turned less than kSettleSpeed
// and kSettleTurn times the window's time (jitter that goes nowhere) or no step of it was
// faster than those (only Box2D's overlap correction nudged it). A group of awake bodies
// joined by touching contacts sleeps when every body in it is a heap body without joints
// that was calm for kSettleWindows windows in a row; any other body in the group (a ball, a
// kinematic platform) keeps it awake. Box2D wakes the group when anything awake touches it.
// Box2D has no continuous collision between two dynamic bodies, so a step in which a fast heap
// body may move into a heap body near it by more than half the thinner's thickness is cut into
// shorter Box2D steps (kMaxHeapSubSteps at most), enough for neither to pass the other's middle.
// Two heap bodies that overlapped by more than kHeapOverlapDepth for kHeapOverlapSteps
// Box2D steps (one fell into the other) are no longer pushed apart: they pass through each other
// until the overlap is shallower.
// A group of kFreezeBodies or more heap bodies (and nothing else) that stays asleep for a
// window is set aside: its bodies become static in Box2D, whose every step still goes over
// the contacts of asleep bodies, so the heap's contacts are gone and it costs next to nothing.
// It is dynamic and awake again before anything can touch it: when an awake body comes near
// enough for Box2D to pair them, when code moves, pushes, wakes or changes one of its bodies,
// or gravity changes. Setting aside and thawing send no contact notifications of their own.
//
// Layers: 32, named in assets/settings/physics.json, whose "ignore" list names layer
// pairs that do not collide: "ignore": [["OnDraw", "OnDraw"], ["Ball", "UI"]].
#include <memory>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
namespace detail {
class WorldImpl;
}

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;
  Vector2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public EngineSystem {
 public:
  static constexpr int kVelocityIterations = 8;
  static constexpr int kPositionIterations = 3;
  static constexpr int kSettleWindowSteps = 25;  // half a second of 0.02 s steps
  static constexpr int kSettleWindows = 2;
  static constexpr float kSettleSpeed = 0.05f;       // m/s, distance over a window's time
  static constexpr float kSettleTurn = 20.0f;        // degrees/s, turn over a window's time
  static constexpr float kSettlePeakSpeed = 1.0f;    // m/s, any step
  static constexpr float kSettlePeakTurn = 90.0f;    // degrees/s, any step
  static constexpr float kHeapOverlapDepth = 0.07f;  // half a stroke's width
  static constexpr int kHeapOverlapSteps = 25;
  static constexpr int kFreezeBodies = 16;
  static constexpr int kManyPieces = 64;
  static constexpr int kMaxHeapSubSteps = 8;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;

  Vector2 gravity() const;
  // Wakes every body, so a resting one feels the new gravity.
  void SetGravity(Vector2 gravity);

  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Reads the "ignore" list of a physics settings file (logged errors for bad entries).
  void LoadLayerMatrix(Runtime& runtime);

  // The collider containing the point on one of the mask's layers; among several the one
  // nearest the camera (lowest z of its transform). Triggers count; edges never do.
  Collider2D* OverlapPoint(Vector2 point, int layerMask);
  std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask);
  // The first collider along the ray; a ray starting inside a collider hits it at once.
  // A zero direction or distance asks for the collider containing the origin.
  RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);

  // Applies pending changes (transforms written by code, new or changed colliders) now.
  void SyncTransforms();
  // One step of dt seconds with its notifications (the runtime's fixed step).
  void Simulate(float dt);

  int bodyCount() const;
  int fixtureCount() const;
  // Box2D's contacts: pairs of pieces whose boxes overlap, touching or not.
  int contactCount() const;
  // Whether the last step used Box2D's continuous collision.
  bool continuousLastStep() const;

  // While off, the fixed steps step no physics: bodies keep their places and velocities
  // and no contact begins or ends, while game time, hooks and routines go on. On by
  // default.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on) { simulated_ = on; }

  void FixedStep(Runtime& runtime, float dt) override;

  detail::WorldImpl& impl() { return *impl_; }

 private:
  std::unique_ptr<detail::WorldImpl> impl_;
  bool simulated_ = true;
};

}  // namespace engine
