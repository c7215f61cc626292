#pragma once
// Private to engine/physics: the Box2D side of the physics world and the per-component
// state that ties rigid bodies, colliders and joints to Box2D objects.
#include <box2d/box2d.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/detail/box2d_shapes.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
class TargetJoint2D;
class SceneObject;
class Transform;
class Component;
}  // namespace engine

namespace engine::detail {

struct BodyState {
  b2Body* body = nullptr;
  // The transform's placement as last seen or written by the world; any other value
  // means code moved the object.
  Vector2 seenPosition;
  float seenRotation = 0;
  bool massDirty = true;
  float inertia = 0;    // about the mass centre
  Vector2 shapeCentre;  // centroid of the shapes, body space
  bool moveQueued = false, rotateQueued = false;
  Vector2 moveTarget;
  float rotateTarget = 0;
  int depth = 0;
  // Heap settling (WorldImpl::SettleRestingGroups): the current window of the body (steps
  // so far, -1 for none), where it started, the fastest step in it, and how many windows in
  // a row were calm.
  int windowSteps = -1;
  float windowSeconds = 0;
  b2Vec2 windowStart{0, 0};
  float windowStartAngle = 0;
  float windowPeakSpeed = 0, windowPeakTurn = 0;
  int calmWindows = 0;
  // Set for each step with continuous collision: whether this body moves fast enough to need
  // it, and whether it is a slow body whose contacts sit the continuous pass out
  // (see WorldImpl::Spared); dirty: some of those contacts were updated again by the pass.
  bool continuous = false;
  bool spared = false, dirty = false;
  // This step's: the farthest any of its colliders moves, the part of that its turn gives, the
  // thinnest of them (skin included), and whether every one of them is round (circles only).
  float travel = 0, spin = 0, thickness = 0;
  bool round = true;
  int pieces = 0;  // fixtures
  // Asleep heaps set aside (heap_freezing.cpp): the frozen group the body is in (-1: none),
  // and at how many looks in a row it was found asleep.
  int frozenGroup = -1;
  int asleepLooks = 0;
};

struct ColliderState {
  b2Body* body = nullptr;
  bool ownsBody = false;  // a static body of its own that follows the transform
  Rigidbody2D* attached = nullptr;
  std::vector<b2Fixture*> fixtures;  // in creation order
  std::vector<ShapeData> shapes;     // the shape of each fixture
  // The polygon pieces of the last build in body space and the shapes each gave, so
  // that a rebuild checks again only the pieces that changed.
  std::vector<std::vector<b2Vec2>> pieceSources;
  std::vector<std::pair<uint32_t, uint32_t>> pieceShapes;  // range in pieceShapeData
  std::vector<ShapeData> pieceShapeData;
  // The transforms from the collider's object up to its body's object (or the root),
  // as found at chainEpoch.
  std::vector<const Transform*> chain;
  uint64_t chainEpoch = 0;
  std::array<float, 6> affine{};  // collider space to body space: 2x2 then translation
  bool built = false;
  uint64_t builtVersion = 0;
  int layer = 0;
  Vector2 seenPosition;  // own static body: the transform placement it follows
  float seenRotation = 0;
  uint64_t order = 0;  // registration order, the last tie break of point queries
  // The collider's own account of how thin its region is, in body space (0: unknown).
  float regionThickness = 0;
  // Measured from the shapes when first needed: the thickness (skin included) of the region
  // where the collider knows it, else of the thinnest shape; and how far the shapes' cores (no
  // skin) reach from the body's origin.
  bool sizeKnown = false;
  float thickness = 0, reach = 0;
  bool round = false;  // circles only
};

class WorldImpl : public b2ContactListener, public b2ContactFilter, public b2DestructionListener {
 public:
  WorldImpl();
  ~WorldImpl() override;

  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  void AddJoint(TargetJoint2D& j);
  void RemoveJoint(TargetJoint2D& j);

  void Sync();
  void Step(float dt);
  // Whether the coming step needs Box2D's continuous collision (see the definition).
  bool NeedsContinuousCollision(float dt);
  // Into how many steps the coming one is cut, once NeedsContinuousCollision said yes.
  int HeapSubSteps(float dt) const;
  void DeliverNotifications();
  // After a step: puts groups of settled bodies to sleep (see PhysicsWorld).
  void SettleRestingGroups(float dt);
  // After a step: sets large asleep heaps aside as static bodies; before one, thaws those
  // that something may touch (see PhysicsWorld).
  void FreezeAsleepHeaps();
  void ThawNearFrozen();
  void ThawQueued();
  // Makes the body's frozen group (if any) dynamic and awake again.
  void Thaw(Rigidbody2D& rb);
  void ThawAll();

  void ApplyMass(Rigidbody2D& rb);
  void ApplyBodySettings(Rigidbody2D& rb);
  void ApplyColliderSettings(Collider2D& c);
  void UpdateJoint(TargetJoint2D& j);
  void Refilter(int layerA, int layerB);

  std::vector<Collider2D*> CollidersAt(Vector2 point, int layerMask);

  b2World world;
  b2Body* ground = nullptr;
  std::array<std::array<bool, 32>, 32> ignore{};
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<TargetJoint2D*> joints;

 private:
  struct Pair {
    std::shared_ptr<Collider2D> a, b;
    std::shared_ptr<SceneObject> objectA, objectB;
    std::shared_ptr<Rigidbody2D> bodyA, bodyB;
    int touching = 0;
    bool reported = false;
    bool trigger = false;
    bool queued = false;
    int held = 0;  // touching contacts that frozen bodies gave up; the pair still touches
    std::vector<ContactPoint2D> points;  // normals from a toward b
    Vector2 relativeVelocity;            // b relative to a
  };
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct Event {
    bool begin;
    Pair pair;
  };

  // b2ContactListener
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void PreSolve(b2Contact* contact, const b2Manifold* oldManifold) override;
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;
  bool Spared(b2Contact* contact) const;
  static bool SlowAndLarge(const BodyState& b);
  static float PassDepth(const BodyState& a, const BodyState& b);
  static bool MayPassThrough(const BodyState& a, const BodyState& b);
  void LeaveOutDeepHeapOverlap(b2Contact* contact);
  void SpareContactsOf(BodyState& body);
  // Groups of non-static bodies (awake ones only, or all) joined by touching contacts: static
  // bodies, frozen heaps among them, join nothing, as in Box2D's islands. groupBodies_ is
  // sorted; GroupRoot(i) names the group of groupBodies_[i].
  void GroupTouching(bool awakeOnly);
  int GroupRoot(int i);
  int GroupOf(b2Body* b) const;
  void ThawGroup(int slot);
  static int FrozenGroupOf(b2Body* b);
  void ReleaseHeld(const PairKey& key, Pair& pair);
  void ReleaseHeldOf(const Collider2D& c);
  void FindContactsNow(b2Body* b);
  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
  // b2DestructionListener
  void SayGoodbye(b2Joint* joint) override;
  void SayGoodbye(b2Fixture*) override {}

  void ContactChanged(b2Contact* contact, int delta);
  void SyncBody(Rigidbody2D& rb);
  void SyncCollider(Collider2D& c);
  Rigidbody2D* FindAttachment(Collider2D& c);
  void Attach(Collider2D& c, Rigidbody2D* rb);
  void Detach(Collider2D& c);
  void Rebuild(Collider2D& c, const std::array<float, 6>& affine);
  std::array<float, 6> AffineOf(Collider2D& c) const;
  void WriteBack();
  void Deliver(const Event& e, bool sideA);
  void Compact();

  int settleSteps_ = 0;
  std::vector<b2Body*> groupBodies_;
  std::vector<int> groupOf_;
  std::vector<int> groupSize_;
  int freezeSteps_ = 0;
  std::vector<std::vector<Rigidbody2D*>> frozen_;  // frozen groups by slot (empty: free)
  int frozenGroups_ = 0;
  std::vector<int> thawQueue_;
  bool freezing_ = false;
  std::unordered_map<b2Contact*, int> deepSteps_;  // deep contacts of heap bodies, for how long
  std::vector<char> settleRestless_;
  uint64_t epoch_ = 1;
  uint64_t nextOrder_ = 1;
  bool bodyOrderDirty_ = true;
  std::vector<Rigidbody2D*> writeOrder_;
  std::vector<BodyState*> spared_;  // this step's spared bodies
  std::vector<BodyState*> fast_;    // and those that need continuous collision
  bool solved_ = false;             // the step's regular solve has reported
  std::map<PairKey, Pair> pairs_;
  std::vector<PairKey> changed_;
  std::vector<PairKey> released_;  // held pairs to look at after the coming step
};

}  // namespace engine::detail
