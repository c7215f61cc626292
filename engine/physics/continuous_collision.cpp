// When a step needs Box2D's continuous collision, and which contacts sit its pass out.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine::detail {

namespace {

// How thick a shape is where it is thinnest (the skin included) and how far its core (the
// circle's centre, the polygon's or edge's vertices, without the skin) reaches from the
// body's origin. Turning moves a shape no farther than it moves its core: a circle turning
// about its own centre does not move at all.
void MeasureShape(const ShapeData& s, float& thickness, float& reach) {
  switch (s.kind) {
    case ShapeData::CIRCLE:
      thickness = 2 * s.radius;
      reach = s.v[0].Length();
      return;
    case ShapeData::EDGE:
      thickness = 2 * s.radius;
      reach = std::max(s.v[0].Length(), s.v[1].Length());
      return;
    case ShapeData::POLYGON: {
      float width = std::numeric_limits<float>::infinity();
      reach = 0;
      for (int i = 0; i < s.count; ++i) {
        const b2Vec2 a = s.v[i], b = s.v[(i + 1) % s.count];
        const b2Vec2 edge = b - a;
        const float length = edge.Length();
        reach = std::max(reach, s.v[i].Length());
        if (!(length > 0)) continue;
        float across = 0;
        for (int k = 0; k < s.count; ++k)
          across = std::max(across, std::fabs(b2Cross(edge, s.v[k] - a)) / length);
        width = std::min(width, across);
      }
      thickness = width + 2 * s.radius;
      return;
    }
  }
}

}  // namespace

// Box2D's continuous collision (the time of impact of dynamic bodies against static and
// kinematic ones, and of bullets against everything) goes over every contact of the world
// once for each impact it finds. With many strokes at rest that is most of a step, and a
// released stroke of many pieces lying on a wall finds an impact for each piece. It is only
// needed when something can pass through what it may hit within one step: it is on for a
// step in which a body moves more than half the thickness of the thinner of the two (every
// collider with its skin: a stroke as thick as its band, however thin a piece of it is, others
// as their thinnest shape; kinematic bodies and bullets against the thinnest dynamic one).
bool WorldImpl::NeedsContinuousCollision(float dt) {
  spared_.clear();
  fast_.clear();
  for (Rigidbody2D* rb : bodies) {
    BodyState& b = *rb->state_;
    b.continuous = b.spared = b.dirty = false;
    b.travel = b.spin = 0;
    b.thickness = std::numeric_limits<float>::infinity();
    b.round = true;
    b.pieces = 0;
  }
  float thinnest = std::numeric_limits<float>::infinity();
  for (Collider2D* c : colliders) {
    ColliderState& st = *c->state_;
    if (!st.body || st.fixtures.empty() || c->isTrigger_) continue;
    if (!st.sizeKnown) {
      st.thickness = std::numeric_limits<float>::infinity();
      st.reach = 0;
      st.round = !st.shapes.empty();
      for (const ShapeData& s : st.shapes) {
        st.round = st.round && s.kind == ShapeData::CIRCLE;
        float thickness = 0, reach = 0;
        MeasureShape(s, thickness, reach);
        st.thickness = std::min(st.thickness, thickness);
        st.reach = std::max(st.reach, reach);
      }
      if (st.regionThickness > 0) st.thickness = st.regionThickness + 2 * b2_polygonRadius;
      st.sizeKnown = true;
    }
    if (st.body->GetType() == b2_dynamicBody) thinnest = std::min(thinnest, st.thickness);
    if (st.attached) {
      BodyState& body = *st.attached->state_;
      body.thickness = std::min(body.thickness, st.thickness);
      body.round = body.round && st.round;
      body.pieces += static_cast<int>(st.fixtures.size());
    }
  }
  if (!std::isfinite(thinnest)) return false;  // nothing dynamic that could pass through
  bool any = false;
  for (Collider2D* c : colliders) {
    const ColliderState& st = *c->state_;
    const b2Body* b = st.body;
    if (!b || st.fixtures.empty() || c->isTrigger_ || b->GetType() == b2_staticBody ||
        !b->IsAwake())
      continue;
    float passable = st.thickness;
    if (b->GetType() != b2_dynamicBody)
      passable = thinnest;
    else if (b->IsBullet())
      passable = std::min(st.thickness, thinnest);
    const float spin =
        std::fabs(b->GetAngularVelocity()) * (st.reach + b->GetLocalCenter().Length()) * dt;
    const float travel = b->GetLinearVelocity().Length() * dt + spin;
    if (st.attached) {
      BodyState& body = *st.attached->state_;
      body.travel = std::max(body.travel, travel);
      body.spin = std::max(body.spin, spin);
    }
    if (!(travel <= 0.5f * passable)) {
      any = true;
      if (st.attached) st.attached->state_->continuous = true;
    }
  }
  if (!any) return false;
  for (Rigidbody2D* rb : bodies) {
    BodyState& b = *rb->state_;
    if (b.continuous) fast_.push_back(&b);
    if (b.body && b.body->GetType() == b2_dynamicBody && b.body->IsAwake() && !b.continuous &&
        !b.body->IsBullet()) {
      b.spared = true;
      spared_.push_back(&b);
    }
  }
  return true;
}

// A dynamic body that needs no continuous collision of its own, awake or not, of so many pieces
// that an impact in the pass, which moves every piece, costs more than the regular solve's push.
bool WorldImpl::SlowAndLarge(const BodyState& b) {
  return b.body && b.body->GetType() == b2_dynamicBody && !b.body->IsBullet() && !b.continuous &&
         b.pieces >= PhysicsWorld::kManyPieces;
}

// How deep two bodies can overlap before the regular solve pushes them apart the wrong way: a
// circle's centre crossing the middle of what it hits (a circle hitting anything), a corner
// crossing the middle of the thinner one.
float WorldImpl::PassDepth(const BodyState& a, const BodyState& b) {
  return a.round || b.round ? 0.5f * (a.thickness + b.thickness)
                            : 0.5f * std::min(a.thickness, b.thickness);
}

// Whether one step of the two bodies toward each other can leave them overlapping that deeply.
bool WorldImpl::MayPassThrough(const BodyState& a, const BodyState& b) {
  return !(a.travel + b.travel <= PassDepth(a, b));
}

// Box2D has no continuous collision between two dynamic bodies that are not bullets, and making
// fast strokes bullets costs its continuous pass seconds a step in a heap being made. So a stroke
// falling fast onto a heap would sink into the strokes it lands on, and a heap made so churns,
// deep in itself, for ever. A step in which a fast heap body may pass through a heap body it has
// a contact with (their boxes overlap) is cut into as many shorter steps as it takes for the two
// to move no farther than that towards each other in one, kMaxHeapSubSteps at most: strokes that
// fall side by side at the same speed do not count.
int WorldImpl::HeapSubSteps(float dt) const {
  float worst = 1;
  for (Rigidbody2D* rb : bodies) {
    const BodyState& a = *rb->state_;
    if (!a.continuous || !rb->settlesInHeaps_ || a.body->GetType() != b2_dynamicBody) continue;
    for (const b2ContactEdge* e = a.body->GetContactList(); e; e = e->next) {
      const auto* other = reinterpret_cast<const Rigidbody2D*>(e->other->GetUserData().pointer);
      if (!other || !other->settlesInHeaps_ || e->other->GetType() != b2_dynamicBody ||
          e->contact->GetFixtureA()->IsSensor() || e->contact->GetFixtureB()->IsSensor())
        continue;
      const BodyState& b = *other->state_;
      const float along = (a.body->GetLinearVelocity() - b.body->GetLinearVelocity()).Length() * dt;
      worst = std::max(worst, (along + a.spin + b.spin) / PassDepth(a, b));
    }
  }
  return std::min(PhysicsWorld::kMaxHeapSubSteps, static_cast<int>(std::ceil(worst)));
}

// Box2D's continuous pass goes over every contact of the world once for each impact it finds,
// and each impact re-synchronises every piece of the bodies it moves: in a heap of strokes a
// step with one fast body finds impacts for hundreds of resting ones, and a released stroke
// of hundreds of pieces lying on the level costs a millisecond an impact. So only the bodies
// that need it take part: a dynamic body that moves too slowly to pass through anything sits
// the pass out, and its contacts with bodies that do not need it either (static ones
// included) are disabled for the rest of the step once the regular solve has dealt with them
// (Box2D's solve reports them before its continuous pass, and enables every contact again at
// the next step). A fast ball's impact on a resting stroke keeps its continuous collision:
// that contact stays in the pass, unless the stroke has many pieces and the ball is too slow to
// come out on the stroke's far side within a step (MayPassThrough): the regular solve stops it.
bool WorldImpl::Spared(b2Contact* contact) const {
  const auto* ra =
      reinterpret_cast<Rigidbody2D*>(contact->GetFixtureA()->GetBody()->GetUserData().pointer);
  const auto* rb =
      reinterpret_cast<Rigidbody2D*>(contact->GetFixtureB()->GetBody()->GetUserData().pointer);
  const BodyState* a = ra ? ra->state_.get() : nullptr;
  const BodyState* b = rb ? rb->state_.get() : nullptr;
  const bool fastA = a && a->continuous, fastB = b && b->continuous;
  if (fastA && fastB) return false;
  if (fastA || fastB) return a && b && SlowAndLarge(fastA ? *b : *a) && !MayPassThrough(*a, *b);
  return (a && a->spared) || (b && b->spared);
}

void WorldImpl::SpareContactsOf(BodyState& body) {
  body.dirty = false;
  for (b2ContactEdge* e = body.body->GetContactList(); e; e = e->next)
    if (e->contact->IsEnabled() && Spared(e->contact)) e->contact->SetEnabled(false);
}

void WorldImpl::PreSolve(b2Contact* contact, const b2Manifold*) {
  // Box2D's collision pass, before its solve, reports its time when it ends (see Step): a step
  // whose islands have no touching contacts reports no solved contact either.
  if (!solved_ && world.GetProfile().collide < 0) {
    LeaveOutDeepHeapOverlap(contact);
    return;
  }
  // The continuous pass updated this contact again: it and its bodies' other contacts.
  for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()})
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
        rb && rb->state_->spared)
      rb->state_->dirty = true;
  if (Spared(contact)) contact->SetEnabled(false);
}

void WorldImpl::PostSolve(b2Contact* contact, const b2ContactImpulse*) {
  if (spared_.empty() && fast_.empty()) return;
  if (!solved_) {
    // The first island solved: no contact that touches nothing is in an island, so those of
    // the spared and the fast bodies can go now; touching ones go as their island reports them.
    solved_ = true;
    for (const std::vector<BodyState*>* list : {&spared_, &fast_})
      for (BodyState* b : *list)
        for (b2ContactEdge* e = b->body->GetContactList(); e; e = e->next)
          if (!e->contact->IsTouching() && Spared(e->contact)) e->contact->SetEnabled(false);
  }
  if (Spared(contact)) contact->SetEnabled(false);
  for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()})
    if (auto* rb = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
        rb && rb->state_->dirty)
      SpareContactsOf(*rb->state_);
}

}  // namespace engine::detail
