/*
 * Keeps a Box2D world in step with the engine's components and reports touches back to them. Sync
 * carries transforms, shapes, masses and joints into Box2D, in that order; Step runs Sync, moves
 * the world on, then writes positions back to the transforms. Contact callbacks during the step
 * just count touches per collider pair and queue the pair, and DeliverNotifications calls the
 * hooks once the world is no longer stepping. Removed components leave a null slot in the lists
 * until Sync compacts them at its end. Frozen heaps are static in Box2D, so code that changes one
 * of their bodies thaws the group first.
 */
#include "engine/physics/physics_world.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/physics/target_joint2d.hpp"

namespace engine {

namespace detail {

namespace {

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::KINEMATIC:
      return b2_kinematicBody;
    case RigidbodyType2D::STATIC:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}

// Rejects NaN, infinity and magnitudes of a million or more: 999999 passes, -1e6 does not. Bodies
// being created put 0 in place of an unusable value; bodies that already exist stay where they
// are.
bool Usable(float v) {
  return std::isfinite(v) && std::fabs(v) < 1e6f;
}

// The result shares ownership with the object's existing owners while pointing at the derived
// type. It is null for a null pointer, and also when no shared_ptr owns the object any more.
template <class T>
std::shared_ptr<T> SharedOf(T* o) {
  if (!o) return nullptr;
  auto base = o->weak_from_this().lock();
  return base ? std::shared_ptr<T>(base, o) : nullptr;
}

}  // namespace

// Box2D finds contacts for touched proxies only at the end of the next step; setting the
// body where it is finds them now, so a change takes effect in the coming step.
void WorldImpl::FindContactsNow(b2Body* b) {
  // Thawing comes first because a frozen body is static in Box2D and would not wake below. Static
  // bodies made by Attach and the ground carry no user data, so they skip this.
  if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) Thaw(*rb);
  b->SetTransform(b->GetPosition(), b->GetAngle());
  b->SetAwake(true);
}

WorldImpl::WorldImpl() : world(b2Vec2(0.0f, -9.81f)) {
  world.SetContactListener(this);
  world.SetContactFilter(this);
  world.SetDestructionListener(this);
  // An empty static body that serves as the fixed end of the mouse joints. It stays in the world's
  // body list, which is why bodyCount subtracts one.
  b2BodyDef def;
  ground = world.CreateBody(&def);
}

WorldImpl::~WorldImpl() {
  // Components outlive the world only after they were disabled; whatever is still
  // registered forgets its Box2D objects, which go with the world.
  for (Rigidbody2D* rb : bodies)
    if (rb) rb->state_->body = nullptr;
  for (Collider2D* c : colliders)
    if (c) {
      c->state_->body = nullptr;
      c->state_->fixtures.clear();
    }
  for (TargetJoint2D* j : joints)
    if (j) j->joint_ = nullptr;
  world.SetContactListener(nullptr);
  world.SetDestructionListener(nullptr);
}

// ---- bodies ---------------------------------------------------------------------------

void WorldImpl::AddBody(Rigidbody2D& rb) {
  BodyState& st = *rb.state_;
  if (st.body) return;
  Transform* t = rb.transform();
  Vector3 p = t->position();
  float r = t->rotation();
  b2BodyDef def;
  def.type = ToBox2D(rb.bodyType_);
  // Box2D gets 0 for an unusable coordinate, each axis on its own, so (NaN, 3) becomes (0, 3). The
  // transform itself is not corrected.
  def.position.Set(Usable(p.x) ? p.x : 0, Usable(p.y) ? p.y : 0);
  def.angle = Usable(r) ? r * kDeg2Rad : 0;
  def.linearVelocity.Set(rb.velocity_.x, rb.velocity_.y);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.linearDamping = rb.linearDamping_;
  def.angularDamping = rb.angularDamping_;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.freezeRotation_;
  def.bullet = rb.collisionDetection_ == CollisionDetectionMode2D::CONTINUOUS;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
  st.body = world.CreateBody(&def);
  // The transform's values as read are the baseline for SyncBody, which moves the body when the
  // transform differs from them.
  st.seenPosition = p.xy();
  st.seenRotation = r;
  st.massDirty = true;
  // Depth is the number of ancestors: 0 for a root object, 2 for a grandchild. WriteBack sorts by
  // it.
  st.depth = 0;
  for (Transform* up = t->parent(); up; up = up->parent()) ++st.depth;
  bodies.push_back(&rb);
  // A new body may sit nearer to a collider than the one it is attached to. The new epoch voids
  // the parent chains that FindAttachment remembers, so the next sync searches again.
  ++epoch_;
  bodyOrderDirty_ = true;
  ApplyMass(rb);
}

void WorldImpl::RemoveBody(Rigidbody2D& rb) {
  BodyState& st = *rb.state_;
  if (!st.body) return;
  // The group has to be thawed while this body still exists, since ThawGroup goes through its
  // members' Box2D bodies and the frozen slot would otherwise keep a pointer to a removed one.
  Thaw(rb);
  // The velocities go back into the component, in degrees for the turn, so that a later AddBody
  // starts the new body with them.
  b2Vec2 v = st.body->GetLinearVelocity();
  rb.velocity_ = {v.x, v.y};
  rb.angularVelocity_ = st.body->GetAngularVelocity() * kRad2Deg;
  // The body takes its fixtures with it; the colliders find a new body at the next sync.
  for (Collider2D* c : colliders) {
    if (!c || c->state_->attached != &rb) continue;
    ColliderState& cs = *c->state_;
    // DestroyBody below frees these fixtures. Were the pointers kept, the next Detach would
    // destroy them a second time.
    cs.fixtures.clear();
    cs.shapes.clear();
    cs.body = nullptr;
    cs.attached = nullptr;
    cs.built = false;
    cs.chainEpoch = 0;
  }
  world.DestroyBody(st.body);  // its joints say goodbye through the listener
  st.body = nullptr;
  // The slot is set to null instead of erased because Sync calls this while it walks the list by
  // index; erasing would shift the next body into the current slot and skip it.
  std::replace(bodies.begin(), bodies.end(), &rb, static_cast<Rigidbody2D*>(nullptr));
  ++epoch_;
  bodyOrderDirty_ = true;
}

void WorldImpl::ApplyBodySettings(Rigidbody2D& rb) {
  b2Body* b = rb.state_->body;
  if (!b) return;
  // A frozen body is static in Box2D although bodyType_ may say dynamic. Without the thaw, the
  // comparison below would take the freeze for a change of type.
  Thaw(rb);
  b2BodyType type = ToBox2D(rb.bodyType_);
  if (b->GetType() != type) {
    b->SetType(type);
    // Box2D works the mass out again from the fixtures when the type or the fixed rotation
    // changes. The fixtures here have density 0, so the component's mass must be applied again
    // afterwards.
    rb.state_->massDirty = true;
    FindContactsNow(b);
  }
  b->SetLinearDamping(rb.linearDamping_);
  b->SetAngularDamping(rb.angularDamping_);
  b->SetGravityScale(rb.gravityScale_);
  b->SetBullet(rb.collisionDetection_ == CollisionDetectionMode2D::CONTINUOUS);
  if (b->IsFixedRotation() != rb.freezeRotation_) {
    b->SetFixedRotation(rb.freezeRotation_);
    rb.state_->massDirty = true;
  }
  if (rb.state_->massDirty) ApplyMass(rb);
}

// Spreads the component's mass evenly over the area of its shapes. Example: a 1 by 1 box centred
// at (2, 0) with mass 3 has area 1 and inertia 1/6 + 4 about the origin; taking off 1 * 4 leaves
// 1/6 about the centroid, times 3 gives 0.5. Box2D is then given 0.5 + 3 * 4 = 12.5, because it
// expects the inertia about the body origin.
void WorldImpl::ApplyMass(Rigidbody2D& rb) {
  BodyState& st = *rb.state_;
  st.massDirty = false;
  b2Body* b = st.body;
  if (!b) return;
  // The shapes at unit density: their area, centroid and inertia about the body origin.
  double area = 0, cx = 0, cy = 0, inertiaAtOrigin = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    b2Shape::Type type = f->GetType();
    // Edges enclose no area, so a body made of edges alone ends with area 0, no inertia, and a
    // shape centre at the origin.
    if (type != b2Shape::e_circle && type != b2Shape::e_polygon) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    area += md.mass;
    cx += double(md.mass) * md.center.x;
    cy += double(md.mass) * md.center.y;
    inertiaAtOrigin += md.I;
  }
  double inertiaAtCentroid = 0;
  if (area > 0) {
    cx /= area;
    cy /= area;
    // Rounding in the subtraction can leave a tiny negative number for small shapes far from the
    // origin, hence the clamp.
    inertiaAtCentroid = std::max(0.0, inertiaAtOrigin - area * (cx * cx + cy * cy));
  } else {
    cx = cy = 0;
  }
  st.shapeCentre = {static_cast<float>(cx), static_cast<float>(cy)};
  // An explicit centre away from the centroid adds mass times distance squared. For the box above
  // with its centre set to (0, 0), the inertia becomes 0.5 + 3 * 4 = 12.5.
  Vector2 centre = rb.explicitCenter_ ? rb.centerOfMass_ : st.shapeCentre;
  double mass = rb.mass_;
  double dx = centre.x - cx, dy = centre.y - cy;
  double inertia = area > 0 ? inertiaAtCentroid * (mass / area) + mass * (dx * dx + dy * dy) : 0;
  st.inertia = static_cast<float>(inertia);
  // The shape centre and inertia are stored for all body types, but Box2D takes mass for dynamic
  // bodies alone. A frozen body stops here too, which is why ThawGroup calls ApplyMass again after
  // making it dynamic.
  if (b->GetType() != b2_dynamicBody) return;
  b2MassData md;
  md.mass = rb.mass_;
  md.center.Set(centre.x, centre.y);
  md.I = static_cast<float>(inertia +
                            mass * (double(centre.x) * centre.x + double(centre.y) * centre.y));
  // Box2D asserts that the inertia left about the centre, in its own float arithmetic,
  // is positive; a body whose shapes give none does not turn.
  float left = md.I - md.mass * b2Dot(md.center, md.center);
  if (!(left > 0.0f) || !std::isfinite(md.I) || rb.freezeRotation_) md.I = 0;
  b->SetMassData(&md);
}

void WorldImpl::SyncBody(Rigidbody2D& rb) {
  BodyState& st = *rb.state_;
  Transform* t = rb.transform();
  Vector3 p = t->position();
  float r = t->rotation();
  // The comparison is exact, so it relies on WriteBack remembering precisely what the transform
  // returns after a write.
  if (p.x != st.seenPosition.x || p.y != st.seenPosition.y || r != st.seenRotation) {
    // Code moved the object: the body jumps there and keeps its velocity.
    if (Usable(p.x) && Usable(p.y) && Usable(r)) {
      Thaw(rb);
      st.body->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
      st.body->SetAwake(true);
    }
    // Remembered even when the position was unusable and the body stayed put; the body then moves
    // again as soon as the transform gets a different, usable value.
    st.seenPosition = p.xy();
    st.seenRotation = r;
  }
}

void WorldImpl::WriteBack() {
  if (bodyOrderDirty_) {
    writeOrder_.clear();
    for (Rigidbody2D* rb : bodies)
      if (rb) writeOrder_.push_back(rb);
    // Parents first, so a child body's placement is not shifted after it was written.
    std::stable_sort(writeOrder_.begin(), writeOrder_.end(), [](Rigidbody2D* a, Rigidbody2D* b) {
      return a->state_->depth < b->state_->depth;
    });
    bodyOrderDirty_ = false;
  }
  for (Rigidbody2D* rb : writeOrder_) {
    BodyState& st = *rb->state_;
    // Static bodies do not move in a step, and that includes the members of frozen heaps, so their
    // transforms are left alone.
    if (!st.body || st.body->GetType() == b2_staticBody) continue;
    b2Vec2 p = st.body->GetPosition();
    float r = st.body->GetAngle() * kRad2Deg;
    Transform* t = rb->transform();
    Vector3 now = t->position();
    // A body that has not moved causes no transform writes at all; just the baseline is brought up
    // to date.
    if (p.x == now.x && p.y == now.y && r == t->rotation()) {
      st.seenPosition = now.xy();
      st.seenRotation = r;
      continue;
    }
    t->SetPosition({p.x, p.y, now.z});
    t->SetRotation(r);
    // Read back instead of copied from p and r: under a parent, the transform may return a
    // slightly different world position than was set. Storing the Box2D value would make SyncBody
    // see a move by code and wake the body each step.
    st.seenPosition = t->position().xy();
    st.seenRotation = t->rotation();
  }
}

// ---- colliders ------------------------------------------------------------------------

void WorldImpl::AddCollider(Collider2D& c) {
  ColliderState& st = *c.state_;
  // The running number settles ties in CollidersAt between colliders at the same depth: the one
  // registered earlier wins.
  st.order = nextOrder_++;
  st.built = false;
  // Detach clears the attachment but keeps the remembered chain. A chain that ended at a root
  // object would then read as "no body above", so FindAttachment must be made to search afresh.
  st.chainEpoch = 0;
  colliders.push_back(&c);
}

void WorldImpl::RemoveCollider(Collider2D& c) {
  Detach(c);
  std::replace(colliders.begin(), colliders.end(), &c, static_cast<Collider2D*>(nullptr));
}

void WorldImpl::Detach(Collider2D& c) {
  ColliderState& st = *c.state_;
  // A contact held for a frozen heap no longer exists in Box2D, so destroying the fixtures raises
  // no end for it. Letting it go here is what allows the exit to be reported.
  ReleaseHeldOf(c);
  // A collider without a Rigidbody2D owns its static body, and the fixtures go with it. On a
  // shared body just this collider's fixtures are destroyed, and the body's mass is due again.
  if (st.ownsBody && st.body) {
    world.DestroyBody(st.body);
  } else if (st.body) {
    // Newest first: Box2D finds them at the head of the body's list.
    for (auto it = st.fixtures.rbegin(); it != st.fixtures.rend(); ++it)
      st.body->DestroyFixture(*it);
    if (st.attached) st.attached->state_->massDirty = true;
  }
  st.fixtures.clear();
  st.shapes.clear();
  st.sizeKnown = false;
  st.body = nullptr;
  st.ownsBody = false;
  st.attached = nullptr;
  st.built = false;
}

// Finds the nearest Rigidbody2D with a live Box2D body, on the collider's object or above it. The
// transforms passed on the way are remembered, and while the epoch and those links stay the same,
// the stored answer is returned without looking up components.
Rigidbody2D* WorldImpl::FindAttachment(Collider2D& c) {
  ColliderState& st = *c.state_;
  if (st.chainEpoch == epoch_) {
    const Transform* t = c.transform();
    bool same = true;
    for (const Transform* link : st.chain) {
      if (t != link) {
        same = false;
        break;
      }
      t = t->parent();
    }
    // Without an attached body the chain must still end at a root. If the former root has been
    // given a parent, t is not null here, and a body may now be found higher up.
    if (same && (st.attached || t == nullptr)) return st.attached;
  }
  st.chain.clear();
  st.chainEpoch = epoch_;
  for (const Transform* t = c.transform(); t; t = t->parent()) {
    st.chain.push_back(t);
    auto* rb = t->sceneObject()->GetComponent<Rigidbody2D>();
    // A Rigidbody2D without a Box2D body is passed over, so the collider can join one further up.
    if (rb && rb->state_->body) return rb;
  }
  return nullptr;
}

void WorldImpl::Attach(Collider2D& c, Rigidbody2D* rb) {
  ColliderState& st = *c.state_;
  st.attached = rb;
  st.built = false;
  if (rb) {
    st.body = rb->state_->body;
    st.ownsBody = false;
    return;
  }
  Transform* t = c.transform();
  Vector3 p = t->position();
  float r = t->rotation();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(Usable(p.x) ? p.x : 0, Usable(p.y) ? p.y : 0);
  def.angle = Usable(r) ? r * kDeg2Rad : 0;
  // This body gets no user data, so code that reads a Rigidbody2D from a body finds null and
  // treats it as plain scenery.
  st.body = world.CreateBody(&def);
  st.ownsBody = true;
  st.seenPosition = p.xy();
  st.seenRotation = r;
}

// Gives the map from collider space to body space as {xx, xy, yx, yy, dx, dy}: the images of the
// two unit axes, then the offset. When the body sits on the same object, or is the collider's own,
// it already carries position and rotation, so scale alone is left: (2, 3) gives {2, 0, 0, 3, 0,
// 0}.
std::array<float, 6> WorldImpl::AffineOf(Collider2D& c) const {
  const ColliderState& st = *c.state_;
  Transform* t = c.transform();
  if (!st.attached || st.attached->sceneObject() == c.sceneObject()) {
    Vector3 s = t->lossyScale();
    return {s.x, 0, 0, s.y, 0, 0};
  }
  // A collider on a child object: its shapes sit where the child sits relative to the body.
  Transform* bt = st.attached->transform();
  Vector3 bp = bt->position();
  float br = bt->rotation();
  // The child's origin and unit axes are taken to world space, then turned back by the body's
  // rotation. With the body at (5, 0) turned by 90 degrees, a child at (5, 2) gets the offset (2,
  // 0). Going through points keeps any skew that comes from scaled parents.
  Vector3 o = t->TransformPoint({0, 0, 0});
  Vector3 ex = t->TransformPoint({1, 0, 0});
  Vector3 ey = t->TransformPoint({0, 1, 0});
  Vector2 cx = Rotate({ex.x - o.x, ex.y - o.y}, -br);
  Vector2 cy = Rotate({ey.x - o.x, ey.y - o.y}, -br);
  Vector2 d = Rotate({o.x - bp.x, o.y - bp.y}, -br);
  return {cx.x, cx.y, cy.x, cy.y, d.x, d.y};
}

// Builds the wanted list of shapes from the geometry, then changes the existing fixtures as little
// as possible to reach it. st.fixtures and st.shapes run in parallel: shape i describes fixture i,
// and both are replaced together at the end. The body must be attached already.
void WorldImpl::Rebuild(Collider2D& c, const std::array<float, 6>& m) {
  ColliderState& st = *c.state_;
  st.affine = m;
  st.builtVersion = c.shapeVersion_;
  st.built = true;
  st.layer = c.sceneObject()->layer;
  auto map = [&m](Vector2 p) {
    return b2Vec2(m[0] * p.x + m[2] * p.y + m[4], m[1] * p.x + m[3] * p.y + m[5]);
  };

  ColliderGeometry geometry;
  c.BuildGeometry(geometry);
  std::vector<ShapeData> shapes;
  shapes.reserve(geometry.polygons.size() + geometry.circles.size());
  // A Box2D circle cannot become an ellipse, so the longer mapped axis sets the radius: at scale
  // (2, 3) a circle of radius 1 gets radius 3.
  float radiusScale = std::max(std::hypot(m[0], m[1]), std::hypot(m[2], m[3]));
  for (auto& circle : geometry.circles)
    AppendCircle(map(circle.centre), circle.radius * radiusScale, shapes);
  std::vector<b2Vec2> points;
  std::vector<std::vector<b2Vec2>> sources;
  std::vector<std::pair<uint32_t, uint32_t>> sourceShapes;
  std::vector<ShapeData> sourceShapeData;
  auto addPolygons = [&](const std::vector<std::vector<Vector2>>& pieces) {
    shapes.reserve(shapes.size() + pieces.size());
    for (auto& piece : pieces) {
      points.clear();
      for (Vector2 p : piece) points.push_back(map(p));
      // Pieces are numbered across both calls of this lambda, polygons first and cached polygons
      // after, and piece k is compared with piece k of the last build. The mapped points are
      // compared, so a change of scale also counts as a different piece.
      size_t k = sources.size();
      auto from = static_cast<uint32_t>(sourceShapeData.size());
      bool same =
          k < st.pieceSources.size() && st.pieceSources[k].size() == points.size() &&
          std::equal(points.begin(), points.end(), st.pieceSources[k].begin(),
                     [](const b2Vec2& a, const b2Vec2& b) { return a.x == b.x && a.y == b.y; });
      if (same) {
        // The same piece as last time: its checked shapes stand.
        auto [first, last] = st.pieceShapes[k];
        sourceShapeData.insert(sourceShapeData.end(), st.pieceShapeData.begin() + first,
                               st.pieceShapeData.begin() + last);
      } else {
        AppendPolygon(points, sourceShapeData);
      }
      shapes.insert(shapes.end(), sourceShapeData.begin() + from, sourceShapeData.end());
      // One piece may yield several shapes, so its range in sourceShapeData is recorded for reuse
      // by the next build.
      sourceShapes.emplace_back(from, static_cast<uint32_t>(sourceShapeData.size()));
      sources.push_back(points);
    }
  };
  addPolygons(geometry.polygons);
  if (geometry.cachedPolygons) addPolygons(*geometry.cachedPolygons);
  // A length in collider space is at least the smaller singular value of the map in body space.
  {
    // With singular values s1 and s2, f is s1² + s2² and det is s1 * s2, so the smaller square is
    // (f - sqrt(f² - 4 det²)) / 2. At scale (2, 3): f = 13, det = 6, the root is 5, (13 - 5) / 2 =
    // 4, and the factor is 2. The clamps catch values that rounding pushes below zero.
    const double f =
        double(m[0]) * m[0] + double(m[1]) * m[1] + double(m[2]) * m[2] + double(m[3]) * m[3];
    const double det = std::fabs(double(m[0]) * m[3] - double(m[1]) * m[2]);
    const double least =
        std::sqrt(std::max(0.0, 0.5 * (f - std::sqrt(std::max(0.0, f * f - 4 * det * det)))));
    st.regionThickness = static_cast<float>(geometry.regionThickness * least);
  }
  // These three belong together: the ranges in pieceShapes index into pieceShapeData, and
  // pieceSources tells whether a range may be reused.
  st.pieceSources = std::move(sources);
  st.pieceShapes = std::move(sourceShapes);
  st.pieceShapeData = std::move(sourceShapeData);
  for (auto& chain : geometry.chains)
    for (size_t i = 0; i + 1 < chain.size(); ++i)
      AppendEdge(map(chain[i]), map(chain[i + 1]), shapes);

  // Keep the fixtures whose shape did not change, rewrite others in place, and create or
  // destroy only for the difference in count: a long stroke that grew by a point
  // changes a few pieces, not all of them.
  const size_t oldCount = st.fixtures.size();
  // matchOf[k] is the old fixture that already has new shape k, or -1; used[i] marks old fixtures
  // that are spoken for, so that two equal shapes cannot claim the same one.
  std::vector<int> matchOf(shapes.size(), -1);
  std::vector<char> used(oldCount, 0);
  // Most shapes stay where they were (a stroke grows at its end): match by position
  // first, then the rest by content.
  for (size_t k = 0; k < shapes.size() && k < oldCount; ++k)
    if (st.shapes[k].hash == shapes[k].hash && st.shapes[k].SameAs(shapes[k])) {
      used[k] = 1;
      matchOf[k] = static_cast<int>(k);
    }
  std::vector<std::pair<uint64_t, int>> byHash;
  for (size_t i = 0; i < oldCount; ++i)
    if (!used[i]) byHash.emplace_back(st.shapes[i].hash, static_cast<int>(i));
  std::sort(byHash.begin(), byHash.end());
  for (size_t k = 0; k < shapes.size(); ++k) {
    if (matchOf[k] >= 0) continue;
    // Old indices are 0 or more, so searching with -1 lands on the first entry of this hash.
    // SameAs then decides, because different shapes can share a hash.
    auto it = std::lower_bound(byHash.begin(), byHash.end(), std::make_pair(shapes[k].hash, -1));
    for (; it != byHash.end() && it->first == shapes[k].hash; ++it) {
      int i = it->second;
      if (!used[i] && st.shapes[i].SameAs(shapes[k])) {
        used[i] = 1;
        matchOf[k] = i;
        break;
      }
    }
  }
  std::vector<b2Fixture*> fixtures(st.fixtures);
  std::vector<ShapeData> kept(st.shapes);
  // Unmatched old fixtures by kind, oldest first: they take the new shapes in place.
  std::array<std::vector<size_t>, 3> freeOfKind;
  for (size_t i = 0; i < oldCount; ++i)
    if (!used[i]) freeOfKind[st.shapes[i].kind].push_back(i);
  std::array<size_t, 3> cursor{};
  std::vector<size_t> fresh;  // shapes without a fixture yet
  bool rewritten = false;
  for (size_t k = 0; k < shapes.size(); ++k) {
    if (matchOf[k] >= 0) continue;
    auto kind = shapes[k].kind;
    // A fixture's shape cannot change its kind, so a polygon is written over a polygon, never over
    // a circle or an edge. New shapes that find no free fixture of their kind are created further
    // down.
    if (cursor[kind] < freeOfKind[kind].size()) {
      size_t i = freeOfKind[kind][cursor[kind]++];
      used[i] = 1;
      WriteShape(shapes[k], *fixtures[i]->GetShape());
      kept[i] = shapes[k];
      rewritten = true;
    } else {
      fresh.push_back(k);
    }
  }
  // Free fixtures left over go, newest first.
  std::vector<b2Fixture*> nextFixtures;
  std::vector<ShapeData> nextShapes;
  nextFixtures.reserve(shapes.size());
  nextShapes.reserve(shapes.size());
  for (size_t i = oldCount; i-- > 0;)
    if (!used[i]) st.body->DestroyFixture(fixtures[i]);
  // Survivors keep their old order and new fixtures follow, so the list may differ from the
  // geometry's order. With A B C of one kind going to A C D, C is found by hash, D is written over
  // B, and the result is A D C; the next build finds D and C by hash again.
  for (size_t i = 0; i < oldCount; ++i)
    if (used[i]) {
      nextFixtures.push_back(fixtures[i]);
      nextShapes.push_back(kept[i]);
    }
  b2CircleShape circle;
  b2PolygonShape polygon;
  b2EdgeShape edge;
  b2FixtureDef def;
  def.density = 0;  // the body's mass is set by ApplyMass
  def.friction = c.friction();
  def.restitution = c.bounciness();
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  for (size_t k : fresh) {
    def.shape = MakeShape(shapes[k], circle, polygon, edge);
    nextFixtures.push_back(st.body->CreateFixture(&def));
    nextShapes.push_back(shapes[k]);
  }
  st.fixtures = std::move(nextFixtures);
  st.shapes = std::move(nextShapes);
  st.sizeKnown = false;
  // Shapes changed under existing fixtures: refresh their broad-phase boxes.
  if (rewritten) FindContactsNow(st.body);
  // Kept and rewritten fixtures still have the old settings; those created just above already have
  // these.
  for (b2Fixture* f : st.fixtures) {
    f->SetFriction(def.friction);
    f->SetRestitution(def.restitution);
    f->SetSensor(def.isSensor);
  }
  st.body->SetAwake(true);
  // The mass is only marked as due: Sync applies it after all colliders are done, so several
  // changed colliders on one body cost one calculation there.
  if (st.attached) st.attached->state_->massDirty = true;
}

void WorldImpl::ApplyColliderSettings(Collider2D& c) {
  ColliderState& st = *c.state_;
  if (!st.body) return;
  if (st.attached) Thaw(*st.attached);
  float friction = c.friction(), bounciness = c.bounciness();
  for (b2Fixture* f : st.fixtures) {
    f->SetSensor(c.isTrigger_);
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // A Box2D contact keeps the friction and restitution mixed when it was made. Without the reset,
  // bodies already touching would go on with the old values.
  for (b2ContactEdge* e = st.body->GetContactList(); e; e = e->next) {
    e->contact->ResetFriction();
    e->contact->ResetRestitution();
  }
  st.body->SetAwake(true);
}

// Settles first which body the collider belongs to, then where its own static body stands, and
// last its shapes. Detach clears the built flag, so a collider that changed bodies always goes on
// to Rebuild below.
void WorldImpl::SyncCollider(Collider2D& c) {
  ColliderState& st = *c.state_;
  Rigidbody2D* want = FindAttachment(c);
  if (!st.body || want != st.attached) {
    Detach(c);
    Attach(c, want);
  } else if (st.ownsBody) {
    Transform* t = c.transform();
    Vector3 p = t->position();
    float r = t->rotation();
    if (p.x != st.seenPosition.x || p.y != st.seenPosition.y || r != st.seenRotation) {
      if (Usable(p.x) && Usable(p.y) && Usable(r))
        st.body->SetTransform(b2Vec2(p.x, p.y), r * kDeg2Rad);
      st.seenPosition = p.xy();
      st.seenRotation = r;
    }
  }
  std::array<float, 6> affine = AffineOf(c);
  if (!st.built || st.builtVersion != c.shapeVersion_ || affine != st.affine) {
    if (st.attached) Thaw(*st.attached);
    Rebuild(c, affine);
  } else if (c.sceneObject()->layer != st.layer) {
    // A new layer leaves the shapes as they are and needs just a new filter decision. The stored
    // layer has to change first, because ShouldCollide reads that one and not the object's.
    st.layer = c.sceneObject()->layer;
    for (b2Fixture* f : st.fixtures) f->Refilter();
    FindContactsNow(st.body);
  }
}

// ---- joints ---------------------------------------------------------------------------

void WorldImpl::AddJoint(TargetJoint2D& j) {
  // Registers the joint once, however often it is called. The Box2D joint is made by UpdateJoint
  // during Sync, when the body is known to exist.
  if (std::find(joints.begin(), joints.end(), &j) == joints.end()) joints.push_back(&j);
}

void WorldImpl::RemoveJoint(TargetJoint2D& j) {
  if (j.joint_) world.DestroyJoint(static_cast<b2Joint*>(j.joint_));
  j.joint_ = nullptr;
  j.jointBody_ = nullptr;
  std::replace(joints.begin(), joints.end(), &j, static_cast<TargetJoint2D*>(nullptr));
}

void WorldImpl::UpdateJoint(TargetJoint2D& j) {
  auto* rb = j.GetComponent<Rigidbody2D>();
  b2Body* body = rb && rb->IsActiveAndEnabled() ? rb->state_->body : nullptr;
  // The body was replaced or switched off while the old joint remained. If the old body was
  // destroyed, SayGoodbye has already cleared joint_, so nothing is destroyed twice.
  if (j.joint_ && j.jointBody_ != body) {
    world.DestroyJoint(static_cast<b2Joint*>(j.joint_));
    j.joint_ = nullptr;
  }
  j.jointBody_ = body;
  if (!body) return;
  Thaw(*rb);
  auto* joint = static_cast<b2MouseJoint*>(j.joint_);
  b2Vec2 anchorWorld = body->GetWorldPoint(b2Vec2(j.anchor_.x, j.anchor_.y));
  if (!joint) {
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.target = anchorWorld;  // fixes the anchor on the body
    def.maxForce = j.maxForce_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
    joint = static_cast<b2MouseJoint*>(world.CreateJoint(&def));
    j.joint_ = joint;
    j.builtAnchor_ = j.anchor_;
    if (j.autoConfigureTarget_ && !j.targetSet_) j.target_ = {anchorWorld.x, anchorWorld.y};
  } else {
    // A mouse joint's anchor on the body is fixed at creation, so a changed anchor needs a new
    // joint. The inner call finds joint_ null, takes the creation branch and stores builtAnchor_,
    // so it goes one level deep.
    if (j.builtAnchor_ != j.anchor_) {
      world.DestroyJoint(joint);
      j.joint_ = nullptr;
      UpdateJoint(j);
      return;
    }
  }
  float stiffness = 0, damping = 0;
  // Turns frequency and damping ratio into stiffness and damping by way of the body's mass, the
  // ground having none. Sync therefore applies masses before it updates joints.
  b2LinearStiffness(stiffness, damping, j.frequency_, j.dampingRatio_, ground, body);
  joint->SetStiffness(stiffness);
  joint->SetDamping(damping);
  joint->SetMaxForce(j.maxForce_);
  b2Vec2 target(j.target_.x, j.target_.y);
  if (Usable(target.x) && Usable(target.y)) joint->SetTarget(target);
}

// Box2D calls this for joints that go along with a destroyed body, but not for a direct
// DestroyJoint, so the callers of DestroyJoint clear joint_ themselves.
void WorldImpl::SayGoodbye(b2Joint* joint) {
  auto* j = reinterpret_cast<TargetJoint2D*>(joint->GetUserData().pointer);
  if (j && j->joint_ == joint) j->joint_ = nullptr;
}

// ---- the step -------------------------------------------------------------------------

void WorldImpl::Compact() {
  std::erase(bodies, nullptr);
  std::erase(colliders, nullptr);
  std::erase(joints, nullptr);
}

// The order matters: colliders look for bodies that are in the world, masses need finished
// fixtures, and joints need masses. Afterwards the lists hold no nulls, which the loops in Step
// rely on when they use entries unchecked.
void WorldImpl::Sync() {
  for (size_t i = 0; i < bodies.size(); ++i) {
    Rigidbody2D* rb = bodies[i];
    if (!rb) continue;
    if (!rb->IsActiveAndEnabled()) {  // destroyed this frame: leaves the world at once
      RemoveBody(*rb);
      continue;
    }
    SyncBody(*rb);
  }
  for (size_t i = 0; i < colliders.size(); ++i) {
    Collider2D* c = colliders[i];
    if (!c) continue;
    if (!c->IsActiveAndEnabled()) {
      RemoveCollider(*c);
      continue;
    }
    SyncCollider(*c);
  }
  for (Rigidbody2D* rb : bodies)
    if (rb && rb->state_->massDirty) ApplyMass(*rb);
  for (size_t i = 0; i < joints.size(); ++i) {
    TargetJoint2D* j = joints[i];
    if (!j) continue;
    if (!j->IsActiveAndEnabled()) {
      RemoveJoint(*j);
      continue;
    }
    UpdateJoint(*j);
  }
  Compact();
}

void WorldImpl::Step(float dt) {
  Sync();
  struct Saved {
    Rigidbody2D* rb;
    b2Vec2 v;
    float w;
  };
  std::vector<Saved> moved;
  for (Rigidbody2D* rb : bodies) {
    BodyState& st = *rb->state_;
    if (!st.moveQueued && !st.rotateQueued) continue;
    b2Body* b = st.body;
    Thaw(*rb);
    // A queued move is carried out as velocity, so the body pushes what it meets on the way. The
    // velocity it had is kept here and put back after the step.
    moved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity()});
    if (st.moveQueued) {
      b2Vec2 to(st.moveTarget.x, st.moveTarget.y);
      // The speed that covers the distance in exactly this step: 1 unit at dt 0.02 gives 50 units
      // a second.
      b->SetLinearVelocity((1.0f / dt) * (to - b->GetPosition()));
    }
    if (st.rotateQueued) b->SetAngularVelocity((st.rotateTarget * kDeg2Rad - b->GetAngle()) / dt);
    b->SetAwake(true);
    st.moveQueued = st.rotateQueued = false;
  }
  // This runs after the queued moves, because it looks at awake bodies and a moved body was woken
  // just above.
  ThawNearFrozen();
  bool continuous = NeedsContinuousCollision(dt);
  const int steps = continuous ? HeapSubSteps(dt) : 1;
  for (int k = 0; k < steps; ++k) {
    const float h = dt / static_cast<float>(steps);
    // Over a shorter sub-step bodies travel less far, so the need for continuous collision is
    // judged again for its length.
    if (steps > 1) continuous = NeedsContinuousCollision(h);
    world.SetContinuousPhysics(continuous);
    solved_ = false;
    // Box2D writes the collision pass's time when it ends: until then PreSolve is that pass's.
    const_cast<b2Profile&>(world.GetProfile()).collide = -1;
    world.Step(h, PhysicsWorld::kVelocityIterations, PhysicsWorld::kPositionIterations);
    solved_ = false;
    spared_.clear();
    fast_.clear();
  }
  // Pairs released by a thaw join the queue after the world has stepped, when Box2D has made the
  // thawed bodies' contacts again; earlier, a heap still touching would be reported as parted.
  // Pairs released by ThawQueued below wait for the next step.
  changed_.insert(changed_.end(), released_.begin(), released_.end());
  released_.clear();
  for (auto& s : moved) {
    if (!s.rb->state_->body) continue;
    s.rb->state_->body->SetLinearVelocity(s.v);
    s.rb->state_->body->SetAngularVelocity(s.w);
  }
  // Groups are put to sleep before the look for sleeping heaps to freeze. ThawQueued then handles
  // the groups that ShouldCollide queued during the step, when Box2D does not allow a change of
  // body type. The transforms are written last.
  SettleRestingGroups(dt);
  FreezeAsleepHeaps();
  ThawQueued();
  WriteBack();
}

// ---- contacts -------------------------------------------------------------------------

bool WorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
  Collider2D* ca = ColliderOf(a);
  Collider2D* cb = ColliderOf(b);
  if (ca && cb) {
    // The clamp keeps the layer a valid index into the 32 by 32 matrix; layer 40 is treated as 31.
    int la = std::clamp(ca->state_->layer, 0, 31), lb = std::clamp(cb->state_->layer, 0, 31);
    if (ignore[la][lb]) return false;
  }
  if (!b2ContactFilter::ShouldCollide(a, b)) return false;
  // A new contact of a frozen heap with a dynamic body (made at the start of a step, after
  // code moved something or made a collider): the heap is thawed after the step.
  if (frozenGroups_ > 0 && !a->IsSensor() && !b->IsSensor())
    for (b2Body* body : {a->GetBody(), b->GetBody()})
      if (int g = FrozenGroupOf(body); g >= 0) thawQueue_.push_back(g);
  return true;
}

void WorldImpl::BeginContact(b2Contact* contact) {
  ContactChanged(contact, +1);
}

void WorldImpl::EndContact(b2Contact* contact) {
  // The count is keyed by the contact's address, which Box2D may give to another contact later; a
  // leftover count would make that one look deep from the start.
  if (!deepSteps_.empty()) deepSteps_.erase(contact);
  ContactChanged(contact, -1);
}

// Counts touching fixture contacts per collider pair, so that colliders made of many pieces give
// one enter and one exit: three contacts bring touching to 3, and the pair ends when it is back at
// 0. The smaller instance id is always side a, whichever order Box2D uses.
void WorldImpl::ContactChanged(b2Contact* contact, int delta) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Collider2D* a = ColliderOf(fa);
  Collider2D* b = ColliderOf(fb);
  if (!a || !b || a == b) return;
  bool swapped = a->GetInstanceID() > b->GetInstanceID();
  if (swapped) {
    std::swap(a, b);
    std::swap(fa, fb);
  }
  PairKey key{a->GetInstanceID(), b->GetInstanceID()};
  auto it = pairs_.find(key);
  if (it == pairs_.end()) {
    // An end for a pair that is not on record has nothing to undo.
    if (delta < 0) return;
    Pair p;
    p.a = SharedOf(a);
    p.b = SharedOf(b);
    p.objectA = a->sceneObject() ? a->sceneObject()->shared() : nullptr;
    p.objectB = b->sceneObject() ? b->sceneObject()->shared() : nullptr;
    it = pairs_.emplace(key, std::move(p)).first;
  }
  Pair& p = it->second;
  // Turning a heap body static destroys its contacts, and Box2D reports each as ended. The held
  // count keeps the pair on record while touching falls to 0, so no exit is sent for a heap that
  // just lies still.
  if (freezing_ && delta < 0 && p.touching > 0) ++p.held;
  int before = p.touching;
  p.touching = std::max(0, p.touching + delta);
  b2Body* ba = fa->GetBody();
  b2Body* bb = fb->GetBody();
  // Details are taken at the first touch of a pair not yet reported. If a reported pair parts and
  // touches again before delivery, it raises no event.
  if (before == 0 && p.touching > 0 && !p.reported) {
    p.trigger = fa->IsSensor() || fb->IsSensor();
    p.bodyA = SharedOf(a->state_->attached);
    p.bodyB = SharedOf(b->state_->attached);
    p.points.clear();
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    // The normal follows the contact's own fixture order, so it is flipped when the sides were
    // swapped and then points from a toward b.
    b2Vec2 n = swapped ? -wm.normal : wm.normal;
    int count = contact->GetManifold()->pointCount;
    // Sensor contacts have no manifold points; the midpoint between the two mass centres stands in
    // as the place to measure the velocity.
    b2Vec2 at = count > 0 ? wm.points[0] : 0.5f * (ba->GetWorldCenter() + bb->GetWorldCenter());
    for (int i = 0; i < count && !p.trigger; ++i)
      p.points.push_back({{wm.points[i].x, wm.points[i].y}, {n.x, n.y}, wm.separations[i]});
    b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at);
    p.relativeVelocity = {rel.x, rel.y};
  } else if (p.touching == 0) {
    b2Vec2 rel = bb->GetLinearVelocity() - ba->GetLinearVelocity();
    p.relativeVelocity = {rel.x, rel.y};
    p.points.clear();
  }
  if (!p.queued) {
    p.queued = true;
    changed_.push_back(key);
  }
}

void WorldImpl::DeliverNotifications() {
  std::vector<Event> events;
  // The queue is taken over whole, so changes caused by the handlers gather in a fresh one for the
  // next delivery.
  auto keys = std::move(changed_);
  changed_.clear();
  for (auto& key : keys) {
    auto it = pairs_.find(key);
    if (it == pairs_.end()) continue;
    Pair& p = it->second;
    p.queued = false;
    if (p.touching > 0 && !p.reported) {
      p.reported = true;
      events.push_back({true, p});
    } else if (p.touching == 0 && !p.held) {
      if (p.reported) events.push_back({false, p});
      pairs_.erase(it);
    }
  }
  // Handlers may destroy, disable or move anything: the world is not stepping, and the
  // events hold what they name alive until they are delivered.
  for (auto& e : events) {
    Deliver(e, true);
    Deliver(e, false);
  }
}

// Tells one side of the pair: the components on the collider's object and, if its body sits on
// another object, the components there too. The list is copied with ownership, because a handler
// may add, remove or destroy components while it is walked.
void WorldImpl::Deliver(const Event& e, bool sideA) {
  const Pair& p = e.pair;
  Collider2D* self = sideA ? p.a.get() : p.b.get();
  Collider2D* other = sideA ? p.b.get() : p.a.get();
  SceneObject* object = (sideA ? p.objectA : p.objectB).get();
  Rigidbody2D* selfBody = (sideA ? p.bodyA : p.bodyB).get();
  if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return;
  std::vector<std::shared_ptr<Component>> recipients(object->components().begin(),
                                                     object->components().end());
  if (selfBody && selfBody->sceneObject() && selfBody->sceneObject() != object &&
      !selfBody->sceneObject()->IsDestroyed() && selfBody->sceneObject()->activeInHierarchy())
    recipients.insert(recipients.end(), selfBody->sceneObject()->components().begin(),
                      selfBody->sceneObject()->components().end());
  Collision2D collision;
  if (!p.trigger) {
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = (sideA ? p.bodyB : p.bodyA).get();
    collision.otherRigidbody = selfBody;
    // Each side receives the normal that points toward itself, and the other's velocity relative
    // to its own. The velocity is stored as b minus a, so it is negated for side b, while the
    // normal is negated for side a.
    float sign = sideA ? -1.0f : 1.0f;  // stored normals point from a toward b
    for (auto cp : p.points) {
      cp.normal = cp.normal * sign;
      collision.contacts.push_back(cp);
    }
    collision.relativeVelocity = p.relativeVelocity * (sideA ? 1.0f : -1.0f);
  }
  for (auto& c : recipients) {
    // Checked just before each call, since an earlier handler may have disabled this component.
    if (!c->IsActiveAndEnabled()) continue;
    if (p.trigger) {
      if (e.begin)
        Runtime::CallHook(*c, "OnTriggerEnter2D", [&] { c->OnTriggerEnter2D(other); });
      else
        Runtime::CallHook(*c, "OnTriggerExit2D", [&] { c->OnTriggerExit2D(other); });
    } else {
      if (e.begin)
        Runtime::CallHook(*c, "OnCollisionEnter2D", [&] { c->OnCollisionEnter2D(collision); });
      else
        Runtime::CallHook(*c, "OnCollisionExit2D", [&] { c->OnCollisionExit2D(collision); });
    }
  }
}

void WorldImpl::Refilter(int layerA, int layerB) {
  for (Collider2D* c : colliders) {
    if (!c || !c->state_->body) continue;
    int l = c->state_->layer;
    if (l != layerA && l != layerB) continue;
    for (b2Fixture* f : c->state_->fixtures) f->Refilter();
    FindContactsNow(c->state_->body);
  }
}

// A tiny box finds candidate fixtures by their bounds, then TestPoint decides exactly. A collider
// with several fixtures over the point is listed once. Edge shapes contain no points, so colliders
// made of edges alone are not found.
std::vector<Collider2D*> WorldImpl::CollidersAt(Vector2 point, int layerMask) {
  struct Query : b2QueryCallback {
    b2Vec2 p;
    int mask;
    std::vector<Collider2D*> found;
    bool ReportFixture(b2Fixture* f) override {
      Collider2D* c = ColliderOf(f);
      if (!c || !c->IsActiveAndEnabled()) return true;
      int layer = c->sceneObject()->layer;
      if (layer < 0 || layer > 31 || !((static_cast<unsigned>(mask) >> layer) & 1u)) return true;
      if (std::find(found.begin(), found.end(), c) != found.end()) return true;
      if (f->TestPoint(p)) found.push_back(c);
      return true;
    }
  } q;
  if (!Usable(point.x) || !Usable(point.y)) return {};
  q.p.Set(point.x, point.y);
  q.mask = layerMask;
  b2AABB box;
  box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
  world.QueryAABB(&q, box);
  // Nearest the camera first: the lowest depth, then the collider registered first.
  std::sort(q.found.begin(), q.found.end(), [](Collider2D* a, Collider2D* b) {
    float za = a->transform()->position().z, zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    return a->state_->order < b->state_->order;
  });
  return q.found;
}

}  // namespace detail

// ---- PhysicsWorld ---------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Runtime& runtime) : impl_(std::make_unique<detail::WorldImpl>()) {
  LoadLayerMatrix(runtime);
}

PhysicsWorld::~PhysicsWorld() = default;

Vector2 PhysicsWorld::gravity() const {
  b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 g) {
  if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
  impl_->world.SetGravity(b2Vec2(g.x, g.y));
  // Sleeping bodies do not react to new gravity until woken, and frozen ones are static, so they
  // must be thawed before the loop can treat them as dynamic.
  impl_->ThawAll();
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  // An unchanged setting returns early, because Refilter would wake the bodies on both layers. The
  // matrix is kept symmetric, so the order of the layers does not matter.
  if (impl_->ignore[a][b] == ignore) return;
  impl_->ignore[a][b] = impl_->ignore[b][a] = ignore;
  impl_->Refilter(a, b);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return impl_->ignore[a][b];
}

// Reads a list such as "ignore": [["Drawing", "Obstacle"]]. A bad entry is logged with its index
// and skipped, and the rest still apply; without the file or the list the matrix stays as it is.
void PhysicsWorld::LoadLayerMatrix(Runtime& runtime) {
  auto& resources = runtime.resources();
  auto file = resources.PathOf("settings/physics.json");
  if (!std::filesystem::exists(file)) return;
  std::string shown = resources.DisplayPath(file);
  Json j;
  try {
    j = resources.ReadJson(file);
  } catch (const LoadError&) {
    return;  // the runtime holds the error from reading the layer names (settingsError)
  }
  auto list = j.find("ignore");
  if (list == j.end()) return;
  if (!list->is_array()) {
    Log::Error(fmt::format("{}: /ignore: expected a list of layer name pairs", shown));
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& pair = (*list)[i];
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      Log::Error(fmt::format("{}: /ignore/{}: expected a pair of layer names", shown, i));
      continue;
    }
    int a = Layers::NameToLayer(pair[0].get<std::string>());
    int b = Layers::NameToLayer(pair[1].get<std::string>());
    if (a < 0 || b < 0) {
      Log::Error(fmt::format("{}: /ignore/{}: no physics layer \"{}\"", shown, i,
                             a < 0 ? pair[0].get<std::string>() : pair[1].get<std::string>()));
      continue;
    }
    IgnoreLayerCollision(a, b, true);
  }
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, int layerMask) {
  impl_->Sync();
  auto all = impl_->CollidersAt(point, layerMask);
  return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, int layerMask) {
  impl_->Sync();
  return impl_->CollidersAt(point, layerMask);
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance,
                                   int layerMask) {
  impl_->Sync();
  RaycastHit2D hit;
  float length = direction.Magnitude();
  // A ray that starts inside a collider hits it at the origin, with a normal against the ray, or a
  // zero normal if the direction is zero. Box2D's own ray cast does not report shapes the ray
  // starts in.
  auto inside = impl_->CollidersAt(origin, layerMask);
  if (!inside.empty()) {
    hit.collider = inside.front();
    hit.point = origin;
    hit.normal = length > 0 ? direction * (-1.0f / length) : Vector2{};
    return hit;
  }
  // Written as negations so that NaN also ends in a miss.
  if (!(length > 1e-6f) || !(distance > 0) || !std::isfinite(length)) return hit;
  float reach = std::isfinite(distance) ? std::min(distance, 1e5f) : 1e5f;
  Vector2 dir = direction / length;
  struct Cast : b2RayCastCallback {
    int mask;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      Collider2D* c = detail::ColliderOf(f);
      // Returning -1 makes Box2D ignore this fixture and go on. Returning the fraction shortens
      // the ray to this hit, so later reports are nearer ones and the last stored is the closest.
      if (!c || !c->IsActiveAndEnabled()) return -1;
      int layer = c->sceneObject()->layer;
      if (layer < 0 || layer > 31 || !((static_cast<unsigned>(mask) >> layer) & 1u)) return -1;
      best = f;
      point = p;
      normal = n;
      fraction = frac;
      return frac;
    }
  } cast;
  cast.mask = layerMask;
  b2Vec2 from(origin.x, origin.y);
  b2Vec2 to(origin.x + dir.x * reach, origin.y + dir.y * reach);
  impl_->world.RayCast(&cast, from, to);
  if (!cast.best) return hit;
  hit.collider = detail::ColliderOf(cast.best);
  hit.point = {cast.point.x, cast.point.y};
  hit.normal = {cast.normal.x, cast.normal.y};
  // The fraction is measured against the capped reach, not the requested distance: with an
  // infinite distance, a hit 5 units away has the fraction 0.00005.
  hit.fraction = cast.fraction;
  hit.distance = cast.fraction * reach;
  return hit;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
}

void PhysicsWorld::Simulate(float dt) {
  // Zero, negative and NaN times are refused, as Step divides by dt.
  if (!(dt > 0)) return;
  impl_->Step(dt);
  impl_->DeliverNotifications();
}

void PhysicsWorld::FixedStep(Runtime&, float dt) {
  if (simulated_) Simulate(dt);
}

int PhysicsWorld::bodyCount() const {
  // Leaves out the ground body but counts the static bodies made for colliders without a
  // Rigidbody2D.
  return impl_->world.GetBodyCount() - 1;
}

int PhysicsWorld::contactCount() const {
  return impl_->world.GetContactCount();
}

bool PhysicsWorld::continuousLastStep() const {
  return impl_->world.GetContinuousPhysics();
}

int PhysicsWorld::fixtureCount() const {
  int n = 0;
  for (const b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
    for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) ++n;
  return n;
}

}  // namespace engine
