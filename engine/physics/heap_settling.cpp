// Heaps of strokes that come to rest: deep overlaps left out, settled groups put to sleep.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/detail/world_impl.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace engine::detail {

// Two heap bodies that stay deep in each other (one fell into the other) are not pushed
// apart by Box2D: its position correction lifts them while the contacts let them sink, and
// the heap churns for ever. Once such a contact has been deep for kHeapOverlapSteps steps
// it is left out of the steps, so they pass through each other until the overlap is
// shallow enough to hold. A fresh impact is pushed apart before that.
void WorldImpl::LeaveOutDeepHeapOverlap(b2Contact* contact) {
  b2Body* a = contact->GetFixtureA()->GetBody();
  b2Body* b = contact->GetFixtureB()->GetBody();
  if (a->GetType() != b2_dynamicBody || b->GetType() != b2_dynamicBody) return;
  const auto* ra = reinterpret_cast<const Rigidbody2D*>(a->GetUserData().pointer);
  const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
  if (!ra || !rb || !ra->settlesInHeaps_ || !rb->settlesInHeaps_) return;
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  bool deep = false;
  for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
    deep = deep || wm.separations[i] < -PhysicsWorld::kHeapOverlapDepth;
  if (!deep) {
    if (!deepSteps_.empty()) deepSteps_.erase(contact);
    return;
  }
  int& steps = deepSteps_[contact];
  if (steps < PhysicsWorld::kHeapOverlapSteps)
    ++steps;
  else
    contact->SetEnabled(false);
}

void WorldImpl::SettleRestingGroups(float dt) {
  using W = PhysicsWorld;
  bool anyCalm = false;
  for (Rigidbody2D* rb : bodies) {
    BodyState& st = *rb->state_;
    const b2Body* b = st.body;
    if (!rb->settlesInHeaps_ || !b || b->GetType() != b2_dynamicBody || !b->IsAwake()) {
      st.windowSteps = -1;
      st.calmWindows = 0;
      continue;
    }
    if (st.windowSteps < 0 || st.windowSteps >= W::kSettleWindowSteps) {
      if (st.windowSteps >= W::kSettleWindowSteps) {
        const float turn = W::kSettleTurn * kDeg2Rad;
        const bool stayed =
            (b->GetPosition() - st.windowStart).Length() < W::kSettleSpeed * st.windowSeconds &&
            std::fabs(b->GetAngle() - st.windowStartAngle) < turn * st.windowSeconds;
        const bool slow = st.windowPeakSpeed < W::kSettleSpeed && st.windowPeakTurn < turn;
        const bool calm = (stayed || slow) && st.windowPeakSpeed < W::kSettlePeakSpeed &&
                          st.windowPeakTurn < W::kSettlePeakTurn * kDeg2Rad;
        st.calmWindows = calm ? st.calmWindows + 1 : 0;
      }
      st.windowSteps = 0;
      st.windowSeconds = 0;
      st.windowStart = b->GetPosition();
      st.windowStartAngle = b->GetAngle();
      st.windowPeakSpeed = st.windowPeakTurn = 0;
    }
    ++st.windowSteps;
    st.windowSeconds += dt;
    st.windowPeakSpeed = std::max(st.windowPeakSpeed, b->GetLinearVelocity().Length());
    st.windowPeakTurn = std::max(st.windowPeakTurn, std::fabs(b->GetAngularVelocity()));
    anyCalm = anyCalm || st.calmWindows >= W::kSettleWindows;
  }
  // The groups are looked at once a window.
  if (++settleSteps_ < W::kSettleWindowSteps) return;
  settleSteps_ = 0;
  if (!anyCalm) return;
  GroupTouching(true);
  const std::vector<b2Body*>& index = groupBodies_;
  std::vector<char>& restless = settleRestless_;
  restless.assign(index.size(), 0);
  for (size_t i = 0; i < index.size(); ++i) {
    b2Body* b = index[i];
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(b->GetUserData().pointer);
    const bool settled = rb && rb->settlesInHeaps_ && b->GetType() == b2_dynamicBody &&
                         !b->GetJointList() && rb->state_->calmWindows >= W::kSettleWindows;
    if (!settled) restless[GroupRoot(static_cast<int>(i))] = 1;
  }
  for (size_t i = 0; i < index.size(); ++i)
    if (!restless[GroupRoot(static_cast<int>(i))]) index[i]->SetAwake(false);
}

void WorldImpl::GroupTouching(bool awakeOnly) {
  std::vector<b2Body*>& index = groupBodies_;
  index.clear();
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() != b2_staticBody && (b->IsAwake() || !awakeOnly)) index.push_back(b);
  std::sort(index.begin(), index.end());
  groupOf_.resize(index.size());
  for (size_t i = 0; i < index.size(); ++i) groupOf_[i] = static_cast<int>(i);
  for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
    if (!c->IsTouching() || !c->IsEnabled() || c->GetFixtureA()->IsSensor() ||
        c->GetFixtureB()->IsSensor())
      continue;
    int a = GroupOf(c->GetFixtureA()->GetBody()), b = GroupOf(c->GetFixtureB()->GetBody());
    if (a < 0 || b < 0) continue;
    a = GroupRoot(a);
    b = GroupRoot(b);
    if (a != b) groupOf_[a] = b;
  }
}

int WorldImpl::GroupOf(b2Body* b) const {
  auto it = std::lower_bound(groupBodies_.begin(), groupBodies_.end(), b);
  return it != groupBodies_.end() && *it == b ? static_cast<int>(it - groupBodies_.begin()) : -1;
}

int WorldImpl::GroupRoot(int i) {
  while (groupOf_[i] != i) i = groupOf_[i] = groupOf_[groupOf_[i]];
  return i;
}

}  // namespace engine::detail
