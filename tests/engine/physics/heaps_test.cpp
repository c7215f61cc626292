// Bodies that settle in heaps (strokes): a resting heap falls asleep as a whole, whatever
// touches it wakes it, a ball or a moving platform keeps what it touches awake, and two
// strokes that stay deep in each other pass through rather than fight.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/engine/physics/physics_scene.hpp"

using namespace engine;
using World = physics_test::World;

namespace {

// A straight stroke `length` long and as wide as the drawing manager draws it, a heap body.
SceneObject* Stroke(World& w, const std::string& name, Vector2 at, float length,
                    float degrees = 0) {
  SceneObject* o = w.Object(name, at);
  o->transform()->localRotation = degrees;
  const int count = std::max(2, static_cast<int>(length / 0.11f) + 1);
  std::vector<Vector2> outline(2 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const float x = -length / 2 + length * static_cast<float>(i) / static_cast<float>(count - 1);
    outline[static_cast<std::size_t>(count - 1 - i)] = {x, -0.07f};
    outline[static_cast<std::size_t>(count + i)] = {x, 0.07f};
  }
  auto* rb = o->AddComponent<Rigidbody2D>();
  rb->SetSettlesInHeaps(true);
  o->AddComponent<PolygonCollider2D>()->SetPoints(outline);
  return o;
}

Rigidbody2D* Body(SceneObject* o) {
  return o->GetComponent<Rigidbody2D>();
}

}  // namespace

TEST(HeapTest, AHeapOfStrokesFallsAsleepAndABallDroppedOnItWakesItAndRestsOnTop) {
  World w;
  w.Box("Floor", {0, -3}, {4, 0.3f});
  w.Box("Left", {-2.1f, 0}, {0.3f, 6});
  w.Box("Right", {2.1f, 0}, {0.3f, 6});
  std::vector<Rigidbody2D*> strokes;
  for (int i = 0; i < 36; ++i) {
    const Vector2 at{-1.35f + 0.9f * static_cast<float>(i % 4), -2.5f + 0.35f * (i / 4)};
    strokes.push_back(
        Body(Stroke(w, fmt::format("S{}", i), at, 0.5f + 0.1f * (i % 3), 9.0f * (i % 5 - 2))));
  }
  auto anyAwake = [&] {
    for (Rigidbody2D* rb : strokes)
      if (rb->IsAwake()) return true;
    return false;
  };
  ASSERT_TRUE(w.StepUntil([&] { return !anyAwake(); }, 900)) << "the heap never slept";
  float top = -10;
  for (Rigidbody2D* rb : strokes) top = std::max(top, rb->position().y);
  EXPECT_GT(top, -2.0f);  // a stack of strokes, none sunk into another

  SceneObject* ball = w.Ball("Ball", {0.1f, top + 1.5f}, 0.25f);
  Body(ball)->SetCollisionDetectionMode(CollisionDetectionMode2D::CONTINUOUS);
  ASSERT_TRUE(w.StepUntil(anyAwake, 120)) << "the ball did not wake the heap";
  w.Step(240);
  EXPECT_GT(ball->transform()->position().y, top) << "the ball sank into the heap";
  EXPECT_TRUE(w.StepUntil([&] { return !anyAwake(); }, 900)) << "the heap did not sleep again";
}

TEST(HeapTest, AStrokeTouchingASlowBallOrAMovingPlatformIsNeverFrozen) {
  World w;
  // A ball rolling slowly along a long stroke lying on the floor.
  w.Box("Floor", {0, -3}, {30, 0.3f});
  SceneObject* plank = Stroke(w, "Plank", {0, -2.78f}, 8);
  SceneObject* ball = w.Ball("Ball", {-3, -2.45f}, 0.25f);
  // A stroke lying on a platform that glides slowly sideways, far from the ball.
  SceneObject* platform = w.Box("Platform", {0, 4}, {3, 0.3f}, true, RigidbodyType2D::KINEMATIC);
  SceneObject* rider = Stroke(w, "Rider", {0, 4.25f}, 1);
  w.Step(120);  // everything comes to rest
  Body(ball)->SetVelocity({0.04f, 0});
  Body(ball)->SetAngularVelocity(-0.04f / 0.25f * 57.29578f);
  Body(platform)->SetVelocity({0.03f, 0});
  const float ballFrom = ball->transform()->position().x;
  const float riderFrom = rider->transform()->position().x;
  w.Step(240);  // four seconds
  EXPECT_GT(ball->transform()->position().x - ballFrom, 0.1f);
  EXPECT_TRUE(Body(ball)->IsAwake());
  EXPECT_TRUE(Body(plank)->IsAwake());
  EXPECT_GT(rider->transform()->position().x - riderFrom, 0.08f);
  EXPECT_TRUE(Body(rider)->IsAwake());
}

// Strokes that fell fast into a narrow box end up deep in each other, where Box2D would
// keep pushing them apart for ever; they pass through until they hold and the heap sleeps.
// A stroke falling fast onto another still lands on it.
TEST(HeapTest, AHeapMadeByAFastFallSettlesButAFastFallOntoOneStrokeStillLands) {
  World w;
  w.Box("Floor", {0, -3}, {3.4f, 0.3f});
  w.Box("Left", {-1.8f, 10}, {0.3f, 26});
  w.Box("Right", {1.8f, 10}, {0.3f, 26});
  std::vector<Rigidbody2D*> strokes;
  for (int i = 0; i < 40; ++i) {
    const Vector2 at{-0.8f + 1.6f * static_cast<float>(i % 2), 4.0f + 0.4f * (i / 2)};
    strokes.push_back(Body(Stroke(w, fmt::format("S{}", i), at, 1.4f, 7.0f * (i % 5 - 2))));
  }
  EXPECT_TRUE(w.StepUntil(
      [&] {
        for (Rigidbody2D* rb : strokes)
          if (rb->IsAwake()) return false;
        return true;
      },
      900))
      << "the heap never slept";

  w.Box("Ledge", {20, -3}, {6, 0.3f});
  SceneObject* lying = Stroke(w, "Lying", {20, -2.78f}, 1.5f);
  SceneObject* falling = Stroke(w, "Falling", {20, -1.5f}, 1.5f);
  w.Step();
  Body(falling)->SetVelocity({0, -9});
  w.Step(120);
  EXPECT_GT(falling->transform()->position().y, lying->transform()->position().y + 0.1f);
}
