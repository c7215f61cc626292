// Bodies that settle in heaps (strokes): a resting heap falls asleep as a whole, whatever
// touches it wakes it, a ball or a moving platform keeps what it touches awake, and two
// strokes that stay deep in each other pass through rather than fight.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/physics_world.hpp"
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

// 36 strokes in a box 4 wide, in four columns that do not touch once they have fallen.
std::vector<Rigidbody2D*> Columns(World& w) {
  w.Box("Floor", {0, -3}, {4, 0.3f});
  w.Box("Left", {-2.1f, 0}, {0.3f, 6});
  w.Box("Right", {2.1f, 0}, {0.3f, 6});
  std::vector<Rigidbody2D*> strokes;
  for (int i = 0; i < 36; ++i) {
    const Vector2 at{-1.35f + 0.9f * static_cast<float>(i % 4), -2.5f + 0.35f * (i / 4)};
    strokes.push_back(
        Body(Stroke(w, fmt::format("S{}", i), at, 0.5f + 0.1f * (i % 3), 9.0f * (i % 5 - 2))));
  }
  return strokes;
}

// 36 strokes across a box 3.4 wide, two a row: one heap, every stroke touching the next.
std::vector<Rigidbody2D*> Heap(World& w) {
  w.Box("Floor", {0, -3}, {3.4f, 0.3f});
  w.Box("Left", {-1.8f, 2}, {0.3f, 10});
  w.Box("Right", {1.8f, 2}, {0.3f, 10});
  std::vector<Rigidbody2D*> strokes;
  for (int i = 0; i < 36; ++i) {
    const Vector2 at{-0.75f + 1.5f * static_cast<float>(i % 2), -2.6f + 0.3f * (i / 2)};
    strokes.push_back(Body(Stroke(w, fmt::format("S{}", i), at, 1.4f, 7.0f * (i % 5 - 2))));
  }
  return strokes;
}

bool AnyAwake(const std::vector<Rigidbody2D*>& bodies) {
  return std::any_of(bodies.begin(), bodies.end(), [](Rigidbody2D* rb) { return rb->IsAwake(); });
}

float Top(const std::vector<Rigidbody2D*>& bodies) {
  float top = -1e9f;
  for (Rigidbody2D* rb : bodies) top = std::max(top, rb->position().y);
  return top;
}

int Contacts(World& w) {
  return w.h->GetSystem<PhysicsWorld>()->contactCount();
}

}  // namespace

TEST(HeapTest, AHeapOfStrokesFallsAsleepAndABallDroppedOnItWakesItAndRestsOnTop) {
  World w;
  std::vector<Rigidbody2D*> strokes = Columns(w);
  auto anyAwake = [&] { return AnyAwake(strokes); };
  ASSERT_TRUE(w.StepUntil([&] { return !anyAwake(); }, 900)) << "the heap never slept";
  const float top = Top(strokes);
  EXPECT_GT(top, -2.0f);  // a stack of strokes, none sunk into another

  SceneObject* ball = w.Ball("Ball", {0.1f, top + 1.5f}, 0.25f);
  Body(ball)->SetCollisionDetectionMode(CollisionDetectionMode2D::CONTINUOUS);
  ASSERT_TRUE(w.StepUntil(anyAwake, 120)) << "the ball did not wake the heap";
  w.Step(240);
  EXPECT_GT(ball->transform()->position().y, top) << "the ball sank into the heap";
  EXPECT_TRUE(w.StepUntil([&] { return !anyAwake(); }, 900)) << "the heap did not sleep again";
}

TEST(HeapTest, ABallDroppedOnASetAsideHeapWakesItAndRestsOnTop) {
  World w;
  std::vector<Rigidbody2D*> strokes = Heap(w);
  ASSERT_TRUE(w.StepUntil([&] { return !AnyAwake(strokes); }, 900)) << "the heap never slept";
  w.Step(120);
  ASSERT_LT(Contacts(w), 10) << "the heap was not set aside";
  const float top = Top(strokes);
  SceneObject* ball = w.Ball("Ball", {-0.6f, top + 1.5f}, 0.25f);
  Body(ball)->SetCollisionDetectionMode(CollisionDetectionMode2D::CONTINUOUS);
  ASSERT_TRUE(w.StepUntil([&] { return AnyAwake(strokes); }, 120)) << "the heap stayed aside";
  w.Step(240);
  EXPECT_GT(ball->transform()->position().y, top) << "the ball sank into the heap";
}

// An asleep heap is set aside: its contacts go, with no notifications, and a lone asleep
// stroke keeps its own. Woken, the heap has its contacts again where it lay; a floor taken
// from under a set-aside heap ends the contacts the heap had with it.
TEST(HeapTest, AnAsleepHeapSetAsideLosesItsContactsSilentlyAndWakesWhereItLay) {
  World w;
  std::vector<Rigidbody2D*> strokes = Heap(w);
  w.Box("Ledge", {20, -3}, {4, 0.3f});
  Rigidbody2D* lone = Body(Stroke(w, "Lone", {20, -2.78f}, 1.5f));
  std::vector<std::string> journal;
  for (Rigidbody2D* rb : strokes) w.Journal(rb->sceneObject(), journal);
  ASSERT_TRUE(w.StepUntil([&] { return !AnyAwake(strokes) && !lone->IsAwake(); }, 900));
  const int asleep = Contacts(w);
  journal.clear();
  std::vector<Vector2> lay;
  for (Rigidbody2D* rb : strokes) lay.push_back(rb->position());
  w.Step(120);
  EXPECT_GT(asleep, 100);
  EXPECT_GT(Contacts(w), 0) << "the lone stroke lost its contacts";
  EXPECT_LT(Contacts(w), 10) << "the heap kept its contacts";
  EXPECT_TRUE(journal.empty()) << journal.front();

  strokes[20]->WakeUp();
  // A frame may hold no physics step, and the heap may lie aside as two groups side by side: the
  // one woken wakes the other at its next step.
  w.Step(3);
  EXPECT_GT(Contacts(w), asleep / 2);
  for (Rigidbody2D* rb : strokes) EXPECT_TRUE(rb->IsAwake()) << rb->sceneObject()->name;
  w.Step(30);
  // Woken contacts start without the forces they had, so the heap sags a little before it holds,
  // the more the higher up: 18 strokes high, some 0.1 at the top.
  for (size_t i = 0; i < strokes.size(); ++i)
    EXPECT_LT((strokes[i]->position() - lay[i]).Magnitude(), 0.15f)
        << strokes[i]->sceneObject()->name;
  EXPECT_TRUE(std::none_of(journal.begin(), journal.end(), [](const std::string& s) {
    return s.find(":Floor") != std::string::npos;
  })) << "the heap left its floor and came back";

  ASSERT_TRUE(w.StepUntil([&] { return !AnyAwake(strokes); }, 900));
  w.Step(120);
  ASSERT_LT(Contacts(w), 10);
  journal.clear();
  w.h->Destroy(w.h->Find("Floor"));
  w.Step(3);
  EXPECT_TRUE(std::find(journal.begin(), journal.end(), "S0:CollisionExit:Floor") != journal.end());
}

// Whatever code does to a body of a set-aside heap (wakes, pushes, moves it, changes gravity)
// or a platform that glides into it, the heap is a heap of dynamic bodies again.
TEST(HeapTest, ASetAsideHeapWakesForCodeAndForAPlatform) {
  using Heap = std::vector<Rigidbody2D*>;
  struct Case {
    const char* what;
    std::function<void(World&, const Heap&)> act;
  };
  const Case cases[] = {
      {"wake", [](World&, const Heap& heap) { heap[20]->WakeUp(); }},
      {"velocity",
       [](World&, const Heap& heap) {
         heap[20]->SetVelocity({0, 1});
       }},
      {"force",
       [](World&, const Heap& heap) {
         heap[20]->AddForce({0, 50}, ForceMode2D::IMPULSE);
       }},
      {"move",
       [](World&, const Heap& heap) {
         heap[20]->MovePosition(heap[20]->position() + Vector2{0, 0.02f});
       }},
      {"transform",
       [](World&, const Heap& heap) {
         Transform* t = heap[20]->transform();
         t->SetPosition(t->position() + Vector3{0, 0.02f, 0});
       }},
      {"gravity",
       [](World&, const Heap&) {
         Physics2D::SetGravity({0, -5});
       }},
      {"platform",
       [](World& w, const Heap& heap) {
         SceneObject* p =
             w.Box("Press", {0, Top(heap) + 0.5f}, {3.2f, 0.3f}, true, RigidbodyType2D::KINEMATIC);
         p->GetComponent<Rigidbody2D>()->SetVelocity({0, -0.5f});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    const Heap strokes = ::Heap(w);
    ASSERT_TRUE(w.StepUntil([&] { return !AnyAwake(strokes); }, 900));
    w.Step(120);
    ASSERT_LT(Contacts(w), 10);
    c.act(w, strokes);
    ASSERT_TRUE(w.StepUntil([&] { return AnyAwake(strokes); }, 120)) << "the heap stayed aside";
    w.Step(3);  // as above: a frame without a step, a second group woken by the first
    EXPECT_GT(Contacts(w), 100);
    for (Rigidbody2D* rb : strokes) EXPECT_TRUE(rb->IsAwake()) << rb->sceneObject()->name;
    if (SceneObject* press = w.h->Find("Press")) {
      w.Step(60);  // the press comes down 0.5, to the top of the heap's top layer
      const float face = press->transform()->position().y - 0.15f;
      EXPECT_LT(Top(strokes), face + 0.02f) << "the press went through the heap";
    }
  }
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

// Strokes falling fast into a narrow box land on each other (steps cut shorter while they come
// in fast): the heap stands as tall as its strokes laid flat. Any that still end deep in each
// other, where Box2D would keep pushing them apart for ever, pass through until they hold, and
// the heap sleeps. A stroke falling fast onto another still lands on it.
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

  // As tall as its strokes laid flat, not sunk into itself (the last rows land at 15 m/s).
  EXPECT_GT(Top(strokes), -0.5f);

  w.Box("Ledge", {20, -3}, {6, 0.3f});
  SceneObject* lying = Stroke(w, "Lying", {20, -2.78f}, 1.5f);
  SceneObject* falling = Stroke(w, "Falling", {20, -1.5f}, 1.5f);
  w.Step();
  Body(falling)->SetVelocity({0, -9});
  w.Step(120);
  EXPECT_GT(falling->transform()->position().y, lying->transform()->position().y + 0.1f);
}
