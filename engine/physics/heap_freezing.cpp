// Asleep heaps set aside: a large group of heap bodies that has slept for a while becomes
// static bodies in Box2D, so its contacts (thousands in a heap of strokes, which Box2D goes
// over every step even while they sleep) are gone; it becomes dynamic and awake again
// before anything can touch it.
#include <algorithm>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine::detail {

int WorldImpl::FrozenGroupOf(b2Body* b) {
  const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
  return rb ? rb->state_->frozenGroup : -1;
}

// Once a window: the groups of bodies joined by touching contacts whose every body is a heap
// body without joints that was asleep at this look and the one before, kFreezeBodies or more
// of them, are set aside. A group with anything else in it (a ball, a platform) stays as it is.
void WorldImpl::FreezeAsleepHeaps() {
  using W = PhysicsWorld;
  if (++freezeSteps_ < W::kSettleWindowSteps) return;
  freezeSteps_ = 0;
  int candidates = 0;
  for (Rigidbody2D* rb : bodies) {
    BodyState& st = *rb->state_;
    if (!st.body || st.frozenGroup >= 0) continue;
    const bool asleep =
        rb->settlesInHeaps_ && st.body->GetType() == b2_dynamicBody && !st.body->IsAwake();
    st.asleepLooks = asleep ? st.asleepLooks + 1 : 0;
    if (st.asleepLooks >= 2) ++candidates;
  }
  if (candidates < W::kFreezeBodies) return;
  GroupTouching(false);
  const std::vector<b2Body*>& index = groupBodies_;
  std::vector<int>& size = groupSize_;
  size.assign(index.size(), 0);
  for (size_t i = 0; i < index.size(); ++i) {
    b2Body* b = index[i];
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
    const bool settled = rb && rb->settlesInHeaps_ && b->GetType() == b2_dynamicBody &&
                         !b->GetJointList() && rb->state_->asleepLooks >= 2;
    int& n = size[GroupRoot(static_cast<int>(i))];
    if (!settled) n = -1;
    if (n >= 0) ++n;
  }
  for (size_t i = 0; i < index.size(); ++i) {
    const int root = GroupRoot(static_cast<int>(i));
    if (size[root] < W::kFreezeBodies) continue;
    size[root] = -1;  // frozen below, with every member
    int slot = 0;
    while (slot < static_cast<int>(frozen_.size()) && !frozen_[slot].empty()) ++slot;
    if (slot == static_cast<int>(frozen_.size())) frozen_.emplace_back();
    std::vector<Rigidbody2D*>& group = frozen_[slot];
    for (size_t k = i; k < index.size(); ++k)
      if (GroupRoot(static_cast<int>(k)) == root)
        group.push_back(reinterpret_cast<Rigidbody2D*>(index[k]->GetUserData().pointer));
    // The touching contacts Box2D destroys now are held, not ended (see ContactChanged).
    freezing_ = true;
    for (Rigidbody2D* rb : group) {
      rb->state_->frozenGroup = slot;
      rb->state_->body->SetType(b2_staticBody);
    }
    freezing_ = false;
    ++frozenGroups_;
  }
}

// Before a step: a frozen group is thawed when an awake dynamic body has a contact with it (their
// boxes overlap, which Box2D finds a step before they can touch) or an awake kinematic body's
// box overlaps it (Box2D makes no contacts between kinematic and static bodies); after a step,
// the groups that new contacts of the step met.
void WorldImpl::ThawNearFrozen() {
  if (frozenGroups_ == 0) return;
  for (Rigidbody2D* rb : bodies) {
    b2Body* b = rb->state_->body;
    if (!b || !b->IsAwake()) continue;
    if (b->GetType() == b2_dynamicBody) {
      for (b2ContactEdge* e = b->GetContactList(); e; e = e->next)
        if (!e->contact->GetFixtureA()->IsSensor() && !e->contact->GetFixtureB()->IsSensor())
          if (int g = FrozenGroupOf(e->other); g >= 0) thawQueue_.push_back(g);
    } else if (b->GetType() == b2_kinematicBody) {
      struct Near : b2QueryCallback {
        std::vector<int>* queue;
        bool ReportFixture(b2Fixture* f) override {
          if (int g = FrozenGroupOf(f->GetBody()); g >= 0 && !f->IsSensor()) queue->push_back(g);
          return true;
        }
      } near;
      near.queue = &thawQueue_;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor())
          for (int i = 0; i < f->GetShape()->GetChildCount(); ++i)
            world.QueryAABB(&near, f->GetAABB(i));
    }
  }
  ThawQueued();
}

void WorldImpl::ThawQueued() {
  for (size_t i = 0; i < thawQueue_.size(); ++i) ThawGroup(thawQueue_[i]);
  thawQueue_.clear();
}

void WorldImpl::Thaw(Rigidbody2D& rb) {
  if (rb.state_->frozenGroup >= 0) ThawGroup(rb.state_->frozenGroup);
}

void WorldImpl::ThawAll() {
  for (size_t g = 0; g < frozen_.size(); ++g) ThawGroup(static_cast<int>(g));
}

// The group becomes dynamic and awake where it lies; its contacts are made again at the start
// of the next step, and the touching ones it held are ended then if they no longer touch.
void WorldImpl::ThawGroup(int slot) {
  if (slot < 0 || slot >= static_cast<int>(frozen_.size()) || frozen_[slot].empty()) return;
  std::vector<Rigidbody2D*> group = std::move(frozen_[slot]);
  frozen_[slot].clear();
  --frozenGroups_;
  for (auto& [key, pair] : pairs_) {
    if (!pair.held) continue;
    const Rigidbody2D* a = pair.a ? pair.a->state_->attached : nullptr;
    const Rigidbody2D* b = pair.b ? pair.b->state_->attached : nullptr;
    if ((a && a->state_->frozenGroup == slot) || (b && b->state_->frozenGroup == slot))
      ReleaseHeld(key, pair);
  }
  for (Rigidbody2D* rb : group) {
    BodyState& st = *rb->state_;
    st.frozenGroup = -1;
    st.asleepLooks = 0;
    st.body->SetType(b2_dynamicBody);
    ApplyMass(*rb);
    st.body->SetTransform(st.body->GetPosition(), st.body->GetAngle());  // contacts next step
    st.body->SetAwake(true);
  }
}

// The pair is looked at again after the coming step, once Box2D has made the contacts of
// thawed bodies again.
void WorldImpl::ReleaseHeld(const PairKey& key, Pair& pair) {
  pair.held = 0;
  if (!pair.queued) {
    pair.queued = true;
    released_.push_back(key);
  }
}

// A collider that goes while its body is frozen (or that a frozen body rested on) ends the
// contacts it held.
void WorldImpl::ReleaseHeldOf(const Collider2D& c) {
  if (frozenGroups_ == 0) return;
  for (auto& [key, pair] : pairs_)
    if (pair.held && (pair.a.get() == &c || pair.b.get() == &c)) ReleaseHeld(key, pair);
}

}  // namespace engine::detail
