// Transforms: the hierarchy, world placement through the parent chain, re-parenting that
// keeps the world placement, and point conversions both ways.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "tests/support/harness.hpp"

using namespace engine;
using testing_support::Harness;

namespace {

void ExpectNear(Vector3 got, Vector3 want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps) << "x";
  EXPECT_NEAR(got.y, want.y, eps) << "y";
  EXPECT_NEAR(got.z, want.z, eps) << "z";
}

// parent at (1, 2) turned 90 degrees and scaled 2; child at local (1, 0).
struct Chain {
  Harness h;
  SceneObject* parent = h.Create("parent");
  SceneObject* child = h.Create("child", parent->transform());
  SceneObject* grandchild = h.Create("grandchild", child->transform());
  Chain() {
    parent->transform()->localPosition = {1, 2, 0};
    parent->transform()->localRotation = 90;
    parent->transform()->localScale = {2, 2, 1};
    child->transform()->localPosition = {1, 0, 0.5f};
    child->transform()->localRotation = 45;
    child->transform()->localScale = {1, 3, 1};
    grandchild->transform()->localPosition = {0, 1, 0};
  }
};

}  // namespace

TEST(TransformTest, HierarchyLinksAndLookup) {
  Chain c;
  Transform* p = c.parent->transform();
  EXPECT_EQ(c.child->transform()->parent(), p);
  ASSERT_EQ(p->childCount(), 1);
  EXPECT_EQ(p->GetChild(0), c.child->transform());
  EXPECT_EQ(p->Find("child/grandchild"), c.grandchild->transform());
  EXPECT_EQ(p->Find("child/nobody"), nullptr);
  EXPECT_EQ(p->Find("grandchild"), nullptr);  // paths go one level per name
  EXPECT_EQ(c.grandchild->transform()->root(), p);
  EXPECT_EQ(c.h->Find("parent/child/grandchild"), c.grandchild);
  EXPECT_EQ(c.grandchild->GetComponentInParent<Transform>(), c.grandchild->transform());
  // A cycle is refused and changes nothing.
  p->SetParent(c.grandchild->transform());
  EXPECT_EQ(p->parent(), nullptr);
  c.child->transform()->SetParent(c.child->transform());
  EXPECT_EQ(c.child->transform()->parent(), p);
}

TEST(TransformTest, WorldPlacementComposesRotationAndScale) {
  Chain c;
  Transform* child = c.child->transform();
  // (1, 0) scaled by 2 and turned 90 degrees is (0, 2), offset by the parent's (1, 2).
  ExpectNear(child->position(), {1, 4, 0.5f});
  EXPECT_FLOAT_EQ(child->rotation(), 135);
  ExpectNear(child->lossyScale(), {2, 6, 1});
  // The grandchild's (0, 1) in the child: scale 3 -> (0, 3), turn 45 -> (-2.1213, 2.1213),
  // into the parent: scale 2 -> (-4.2426, 4.2426), turn 90 -> (-4.2426, -4.2426), + (1, 2)
  // ... plus the child's own offset in the parent.
  Vector3 inParent = {1 + 3 * -0.70710678f, 3 * 0.70710678f, 0.5f};
  Vector3 expected = {1 - 2 * inParent.y, 2 + 2 * inParent.x, 0.5f};
  ExpectNear(c.grandchild->transform()->position(), expected);
  Vector2 dir = child->TransformVector({1, 0});
  EXPECT_NEAR(dir.x, -2 * 0.70710678f, 1e-4);  // turned 45 + 90 degrees, scaled by 2
  EXPECT_NEAR(dir.y, 2 * 0.70710678f, 1e-4);
  // Writing world values lands on the right local ones.
  child->SetPosition({-3, 7, 0});
  ExpectNear(child->position(), {-3, 7, 0});
  ExpectNear(child->localPosition, {2.5f, 2, 0});
  child->SetRotation(10);
  EXPECT_FLOAT_EQ(child->localRotation, -80);
  child->Translate({1, 1, 0});
  ExpectNear(child->position(), {-2, 8, 0});
}

TEST(TransformTest, ReparentingKeepsTheWorldPlacement) {
  Chain c;
  Transform* gc = c.grandchild->transform();
  Vector3 before = gc->position();
  float rotBefore = gc->rotation();
  Vector3 scaleBefore = gc->lossyScale();
  gc->SetParent(nullptr);
  ExpectNear(gc->position(), before);
  EXPECT_NEAR(gc->rotation(), rotBefore, 1e-4);
  EXPECT_EQ(c.child->transform()->childCount(), 0);

  SceneObject* other = c.h.Create("other");
  other->transform()->localPosition = {-5, 5, 0};
  other->transform()->localRotation = -30;
  other->transform()->localScale = {0.5f, 0.5f, 1};
  gc->SetParent(other->transform());
  ExpectNear(gc->position(), before);
  EXPECT_NEAR(gc->rotation(), rotBefore, 1e-4);
  ExpectNear(gc->lossyScale(), scaleBefore);
  // Without keeping the world placement the local values stay as they are.
  Vector3 local = gc->localPosition;
  gc->SetParent(c.parent->transform(), false);
  ExpectNear(gc->localPosition, local);
  // A zero scale in the parent does not divide by zero.
  c.parent->transform()->localScale = {0, 0, 1};
  c.child->transform()->SetParent(nullptr);
  c.child->transform()->SetParent(c.parent->transform());
  EXPECT_TRUE(std::isfinite(c.child->transform()->localPosition.x));
}

TEST(TransformTest, InverseTransformPointRoundTrips) {
  Chain c;
  for (Transform* t : {c.parent->transform(), c.child->transform(), c.grandchild->transform()})
    for (Vector3 p : {Vector3{0, 0, 0}, Vector3{3, -4, 1}, Vector3{-0.25f, 12, -2}}) {
      ExpectNear(t->TransformPoint(t->InverseTransformPoint(p)), p);
      ExpectNear(t->InverseTransformPoint(t->TransformPoint(p)), p);
    }
  ExpectNear(c.child->transform()->InverseTransformPoint(c.grandchild->transform()->position()),
             c.grandchild->transform()->localPosition);
}

TEST(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  Harness h;
  SceneObject* off = h.Create("off");
  off->SetActive(false);
  SceneObject* o = h.Create("o");
  EXPECT_TRUE(o->activeInHierarchy());
  o->transform()->SetParent(off->transform());
  EXPECT_FALSE(o->activeInHierarchy());
  EXPECT_EQ(h->Find("o"), nullptr);
  o->transform()->SetParent(nullptr);
  EXPECT_EQ(h->Find("o"), o);
}
