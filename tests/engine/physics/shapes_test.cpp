// Collider shapes: attachment to bodies, scale, polygon outlines of every kind, in-place
// updates of long outlines, physics materials and the target joint.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/core/resources.hpp"
#include "engine/physics/physics_material2d.hpp"
#include "engine/physics/target_joint2d.hpp"
#include "tests/engine/physics/physics_scene.hpp"

using namespace engine;
using World = physics_test::World;
using Lines = std::vector<std::string>;

TEST(ShapeTest, ColliderAttachesToTheNearestBodyAndFollowsChanges) {
  World s;
  SceneObject* cart = s.Object("Cart", {0, 0});
  SceneObject* wheel = s.Object("Wheel", {0, 0});
  wheel->transform()->SetParent(cart->transform(), false);
  wheel->transform()->localPosition = {1, 0, 0};
  auto* c = wheel->AddComponent<CircleCollider2D>();
  EXPECT_EQ(c->attachedRigidbody(), nullptr);  // a static collider of its own
  auto* rb = cart->AddComponent<Rigidbody2D>();
  EXPECT_EQ(c->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-4f);  // the only shape is the wheel
  rb->SetCenterOfMass({0, 0});
  rb->SetGravityScale(0);
  rb->SetAngularDamping(0);
  rb->SetAngularVelocity(90);
  s.Step(60);  // a quarter turn about the cart: the wheel goes round with it
  EXPECT_TRUE(c->OverlapPoint({0, 1}));
  EXPECT_FALSE(c->OverlapPoint({1, 0}));
  // The body goes: the collider stays where its object is, static again.
  rb->SetEnabled(false);
  EXPECT_EQ(c->attachedRigidbody(), nullptr);
  EXPECT_TRUE(c->OverlapPoint(wheel->transform()->position().xy()));
  cart->transform()->localPosition = {-4, 0, 0};  // a static collider follows its transform
  EXPECT_TRUE(c->OverlapPoint(wheel->transform()->position().xy()));
  EXPECT_LT(wheel->transform()->position().x, -2.0f);
  // Reparented under another body: it moves with that one.
  SceneObject* other = s.Ball("Other", {5, 5});
  wheel->transform()->SetParent(other->transform(), true);
  EXPECT_EQ(c->attachedRigidbody(), other->GetComponent<Rigidbody2D>());
}

TEST(ShapeTest, ScalingTheObjectRebuildsItsShapes) {
  World s;
  SceneObject* bar = s.Box("Bar", {0, 0}, {1, 0.2f});
  bar->transform()->localScale = {4, 1, 1};
  SceneObject* ball = s.Ball("Ball", {0, 2}, 0.25f);
  s.Step(90);
  EXPECT_NEAR(ball->transform()->position().y, 0.35f, 0.03f);  // resting on the bar
  auto* c = bar->GetComponent<Collider2D>();
  EXPECT_TRUE(c->OverlapPoint({1.9f, 0}));
  // The door opens by shrinking its bar to nothing: the ball drops through.
  bar->transform()->localScale = {0, 1, 1};
  s.Step(30);
  EXPECT_EQ(c->shapeCount(), 0);
  EXPECT_LT(ball->transform()->position().y, -0.5f);
  // A parent's scale counts too, and a circle follows its larger axis.
  SceneObject* holder = s.Object("Holder", {10, 0});
  SceneObject* dot = s.Object("Dot", {0, 0});
  dot->transform()->SetParent(holder->transform(), false);
  auto* circle = dot->AddComponent<CircleCollider2D>();
  holder->transform()->localScale = {3, 1, 1};
  EXPECT_TRUE(circle->OverlapPoint({11.4f, 0}));
  EXPECT_TRUE(circle->OverlapPoint({10, 1.4f}));
}

TEST(ShapeTest, PolygonColliderTakesAnyOutlineWithoutAborting) {
  enum Expect { EMPTY, SOLID, ANY };  // ANY: the decomposition decides what it keeps
  struct Case {
    const char* what;
    std::vector<Vector2> points;
    Expect expect;
  };
  float nan = std::nanf("");
  std::vector<Vector2> manyCollinear;
  for (int i = 0; i < 50; ++i)
    manyCollinear.push_back({0.1f * static_cast<float>(i), 0.2f * static_cast<float>(i)});
  std::vector<Vector2> circle;
  for (int i = 0; i < 40; ++i)
    circle.push_back(
        {std::cos(0.157f * static_cast<float>(i)), std::sin(0.157f * static_cast<float>(i))});
  Case cases[] = {
      {"no points", {}, EMPTY},
      {"one point", {{1, 1}}, EMPTY},
      {"two points", {{0, 0}, {1, 0}}, EMPTY},
      {"collinear", {{0, 0}, {1, 0}, {2, 0}}, EMPTY},
      {"many collinear", manyCollinear, EMPTY},
      {"all the same point", {{1, 1}, {1, 1}, {1, 1}, {1, 1}}, EMPTY},
      {"near duplicates", {{0, 0}, {1e-7f, 0}, {0, 1e-7f}, {1e-7f, 1e-7f}}, EMPTY},
      {"tiny", {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, EMPTY},
      {"sliver", {{0, 0}, {1, 0}, {2, 1e-6f}}, EMPTY},
      {"not a number", {{0, 0}, {nan, 1}, {1, 1}, {1, 0}}, ANY},
      {"huge", {{-1e30f, 0}, {1e30f, 0}, {0, 1e30f}}, EMPTY},
      {"square with repeats", {{0, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 1}, {0, 1}}, SOLID},
      {"concave", {{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {0, 1}}, SOLID},
      {"bow tie", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, ANY},
      {"clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, SOLID},
      {"many-sided convex", circle, SOLID},
  };
  World s;
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    SceneObject* o = s.Object(c.what, {0, 0});
    o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    auto* poly = o->AddComponent<PolygonCollider2D>();
    poly->SetPoints(c.points);
    s.Step(3);
    if (c.expect != ANY) {
      EXPECT_EQ(poly->shapeCount() > 0, c.expect == SOLID);
    }
    if (c.expect == SOLID) {
      EXPECT_GT(o->GetComponent<Rigidbody2D>()->inertia(), 0.0f);
    }
    EXPECT_EQ(poly->DescribeState()["points"].size(), c.points.size());
    s.h->Destroy(o);
  }
  // Whatever mess of nearly degenerate pieces comes, scaled any way, nothing aborts.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> at(-3, 3), tiny(-0.003f, 0.003f);
  SceneObject* o = s.Object("Storm", {0, 0});
  o->AddComponent<Rigidbody2D>();
  auto* poly = o->AddComponent<PolygonCollider2D>();
  for (int round = 0; round < 300; ++round) {
    std::vector<Vector2> pts;
    Vector2 a{at(rng), at(rng)}, b{at(rng), at(rng)};
    int n = 3 + round % 9;
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);
      pts.push_back(Vector2::Lerp(a, b, t) + Vector2{tiny(rng), tiny(rng)});
    }
    poly->SetPoints(pts);
    o->transform()->localScale = {round % 3 == 0 ? 1e-3f : 1.0f, round % 5 == 0 ? -2.0f : 1.0f, 1};
    poly->shapeCount();
  }
  s.Step(3);
}

namespace {
// The outline of a straight band of n points along x, 0.1 apart and 0.2 wide.
std::vector<Vector2> Band(int n) {
  std::vector<Vector2> left, right;
  for (int i = 0; i < n; ++i) {
    float x = 0.1f * static_cast<float>(i);
    left.insert(left.begin(), {x, 0.1f});
    right.push_back({x, -0.1f});
  }
  left.insert(left.end(), right.begin(), right.end());
  return left;
}
}  // namespace

TEST(ShapeTest, GrowingOutlineKeepsContactsAndRefreshesBoxesAndMass) {
  World s;
  Lines log;
  SceneObject* stroke = s.Object("Stroke", {0, 0});
  auto* rb = stroke->AddComponent<Rigidbody2D>();
  rb->SetIsKinematic(true);
  auto* poly = stroke->AddComponent<PolygonCollider2D>();
  poly->SetPoints(Band(12));
  s.Journal(stroke, log);
  SceneObject* ball = s.Ball("Ball", {0.3f, 1}, 0.2f);
  s.Step(60);
  ASSERT_NEAR(ball->transform()->position().y, 0.3f, 0.03f);
  EXPECT_EQ(log, (Lines{"Stroke:CollisionEnter:Ball"}));
  // The stroke grows away from the ball, point by point: the ball's contact goes on.
  for (int n = 13; n <= 60; ++n) {
    poly->SetPoints(Band(n));
    s.Step(1);
  }
  EXPECT_EQ(log, (Lines{"Stroke:CollisionEnter:Ball"}));
  EXPECT_TRUE(poly->OverlapPoint({5.85f, 0}));
  EXPECT_EQ(poly->shapeCount(), static_cast<int>(poly->pieces().size()));
  EXPECT_NEAR(ball->transform()->position().y, 0.3f, 0.03f);
  // Setting the same outline again changes nothing.
  int count = poly->shapeCount();
  poly->SetPoints(Band(60));
  EXPECT_EQ(poly->shapeCount(), count);
  // Auto mass centre follows the shapes.
  EXPECT_NEAR(rb->centerOfMass().x, 2.95f, 0.01f);
  // A piece rewritten far from where it was still collides there: its box was refreshed.
  SceneObject* shelf = s.Object("Shelf", {0, 0});
  auto* shelfRb = shelf->AddComponent<Rigidbody2D>();
  shelfRb->SetIsKinematic(true);
  auto* shelfPoly = shelf->AddComponent<PolygonCollider2D>();
  shelfPoly->SetPoints({{-20, -5}, {-19, -5}, {-19, -4}, {-20, -4}});
  s.Step(2);
  SceneObject* drop = s.Ball("Drop", {10, -2}, 0.2f);
  shelfPoly->SetPoints({{9, -5}, {11, -5}, {11, -4}, {9, -4}});
  EXPECT_EQ(shelfPoly->shapeCount(), 1);
  EXPECT_NEAR(shelfRb->centerOfMass().x, 10.0f, 1e-3f);
  s.Step(60);
  EXPECT_NEAR(drop->transform()->position().y, -3.8f, 0.03f);
}

TEST(ShapeTest, PhysicsMaterialsLoadByNameWithDefaults) {
  testing_support::ScratchAssets assets;
  assets.Write("resources/physics/Bouncy.json", R"({"friction": 0.1, "bounciness": 0.9})");
  assets.Write("resources/physics/Broken.json", R"({"friction": 0.1, "stickiness": 1})");
  testing_support::Harness h(assets.path());
  auto bouncy = h->resources().Load<PhysicsMaterial2D>("Bouncy");
  ASSERT_TRUE(bouncy);
  EXPECT_FLOAT_EQ(bouncy->friction, 0.1f);
  EXPECT_EQ(h->resources().Load<PhysicsMaterial2D>("Missing"), nullptr);
  EXPECT_EQ(h->resources().Load<PhysicsMaterial2D>("Broken"), nullptr);
  EXPECT_TRUE(Log::Contains("assets/resources/physics/Broken.json: /stickiness: unknown field"));

  SceneObject* floor = h.Create("Floor");
  floor->transform()->localPosition = {0, -1, 0};
  auto* box = floor->AddComponent<BoxCollider2D>();
  box->SetSize({10, 1});
  EXPECT_FLOAT_EQ(box->friction(), 0.4f);
  EXPECT_FLOAT_EQ(box->bounciness(), 0.0f);
  SceneObject* ball = h.Create("Ball");
  ball->transform()->localPosition = {0, 2, 0};
  ball->AddComponent<Rigidbody2D>();
  auto* c = ball->AddComponent<CircleCollider2D>();
  c->SetSharedMaterial(bouncy);
  h.Step(45);
  EXPECT_GT(ball->GetComponent<Rigidbody2D>()->velocity().y, 2.0f);  // bounced back up
}

TEST(ShapeTest, TargetJointPullsItsBodyToTheTarget) {
  World s;
  SceneObject* pointer = s.Ball("MousePointer", {0, 0}, 0.1f);
  auto* rb = pointer->GetComponent<Rigidbody2D>();
  rb->SetGravityScale(0);
  auto* joint = pointer->AddComponent<TargetJoint2D>();
  EXPECT_FLOAT_EQ(joint->frequency(), 5.0f);
  EXPECT_FLOAT_EQ(joint->dampingRatio(), 1.0f);
  EXPECT_FLOAT_EQ(joint->maxForce(), 1000.0f);
  s.Step(10);  // never aimed: it holds where it is
  EXPECT_NEAR(pointer->transform()->position().x, 0.0f, 1e-4f);
  joint->SetTarget({3, 1});
  s.Step(6);
  float early = pointer->transform()->position().x;
  EXPECT_GT(early, 0.1f);
  EXPECT_LT(early, 3.0f);
  s.Step(60);
  EXPECT_NEAR(pointer->transform()->position().x, 3.0f, 0.02f);
  EXPECT_NEAR(pointer->transform()->position().y, 1.0f, 0.02f);
  // A weak joint against gravity barely lifts a heavy body.
  rb->SetGravityScale(1);
  rb->SetMass(10);
  joint->SetMaxForce(50);
  joint->SetTarget({3, 10});
  s.Step(60);
  EXPECT_LT(pointer->transform()->position().y, 1.0f);
}
