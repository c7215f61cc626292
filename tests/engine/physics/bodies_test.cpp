// Rigid bodies in the world: falling and landing, kinematic and dynamic, set mass and
// mass centre, teleports, and determinism.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/physics_world.hpp"
#include "tests/engine/physics/physics_scene.hpp"

using namespace engine;
using World = physics_test::World;

TEST(RigidbodyTest, FallsAndComesToRestOnAStaticFloor) {
  World s;
  s.Box("Floor", {0, -1}, {10, 1});  // top at y = -0.5
  SceneObject* ball = s.Ball("Ball", {0, 3});
  auto* rb = ball->GetComponent<Rigidbody2D>();
  EXPECT_EQ(Physics2D::gravity(), (Vector2{0, -9.81f}));
  s.Step(10);
  EXPECT_LT(ball->transform()->position().y, 3.0f);
  EXPECT_LT(rb->velocity().y, -1.0f);
  s.Step(170);
  EXPECT_NEAR(ball->transform()->position().y, 0.0f, 0.03f);
  EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
  EXPECT_NEAR(ball->transform()->position().x, 0.0f, 1e-4f);
}

TEST(RigidbodyTest, KinematicBodyHoldsUntilSwitchedToDynamic) {
  World s;
  SceneObject* o = s.Box("Crate", {0, 3}, {1, 1}, true, RigidbodyType2D::KINEMATIC);
  auto* rb = o->GetComponent<Rigidbody2D>();
  EXPECT_TRUE(rb->isKinematic());
  s.Step(30);
  EXPECT_EQ(o->transform()->position().y, 3.0f);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::DYNAMIC);
  s.Step(30);
  EXPECT_NEAR(o->transform()->position().y, 3.0f - 0.5f * 9.81f * 0.25f,
              0.1f);  // half a second of fall
  // A kinematic body still moves at its own velocity, unaffected by gravity.
  rb->SetIsKinematic(true);
  rb->SetVelocity({1, 0});
  float y = o->transform()->position().y;
  s.Step(30);
  EXPECT_NEAR(o->transform()->position().y, y, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

TEST(RigidbodyTest, AWorldThatIsNotSimulatedHoldsEveryBodyWhileTimeGoesOn) {
  World s;
  SceneObject* ball = s.Ball("Ball", {0, 3});
  SceneObject* mover = s.Box("Mover", {2, 0}, {1, 1}, true, RigidbodyType2D::KINEMATIC);
  mover->GetComponent<Rigidbody2D>()->SetVelocity({1, 0});
  s.Step(10);
  Vector3 ballAt = ball->transform()->position(), moverAt = mover->transform()->position();
  Vector2 falling = ball->GetComponent<Rigidbody2D>()->velocity();
  double time = Time::time();
  Physics2D::SetSimulated(false);
  s.Step(30);
  EXPECT_GT(Time::time(), time + 0.4);
  EXPECT_EQ(ball->transform()->position(), ballAt);
  EXPECT_EQ(mover->transform()->position(), moverAt);
  Physics2D::SetSimulated(true);  // it goes on from where it stood, as fast as it was
  EXPECT_EQ(ball->GetComponent<Rigidbody2D>()->velocity(), falling);
  s.Step(1);
  EXPECT_LT(ball->transform()->position().y, ballAt.y);
  EXPECT_GT(mover->transform()->position().x, moverAt.x);
}

TEST(RigidbodyTest, SetMassAndCentreDecideInertia) {
  World s;
  Physics2D::SetGravity({0, 0});
  SceneObject* o = s.Box("Plank", {0, 0}, {2, 1}, true);
  auto* rb = o->GetComponent<Rigidbody2D>();
  // Mass 1 by default, not the area of 2; inertia of a 2 x 1 plate of mass 1.
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_NEAR(rb->inertia(), (4.0f + 1.0f) / 12.0f, 1e-4f);
  rb->SetMass(3);
  EXPECT_NEAR(rb->inertia(), 3 * 5.0f / 12.0f, 1e-4f);
  // A second collider changes the shape, not the mass.
  SceneObject* tip = s.Object("Tip", {0, 0});
  tip->transform()->SetParent(o->transform(), false);
  tip->transform()->localPosition = {3, 0, 0};
  tip->AddComponent<BoxCollider2D>()->SetSize({2, 1});
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_NEAR(rb->centerOfMass().x, 1.5f, 1e-4f);  // the shapes' centroid
  // Two plates of 1.5 each, centred 1.5 from the middle: 2 * (1.5 * 5/12 + 1.5 * 1.5^2).
  EXPECT_NEAR(rb->inertia(), 2 * (1.5f * 5.0f / 12.0f + 1.5f * 2.25f), 1e-3f);
  rb->SetCenterOfMass({0, 0});
  EXPECT_EQ(rb->centerOfMass(), (Vector2{0, 0}));
  // About the first plate's middle: add 3 * 1.5^2 for the centre moved away from the centroid.
  float expected = 2 * (1.5f * 5.0f / 12.0f + 1.5f * 2.25f) + 3 * 2.25f;
  EXPECT_NEAR(rb->inertia(), expected, 1e-3f);
  EXPECT_EQ(rb->worldCenterOfMass(), (Vector2{0, 0}));

  // Box2D uses exactly that inertia: an angular impulse J gives J / I radians per second.
  s.Step(1);
  rb->AddTorque(expected, ForceMode2D::IMPULSE);
  EXPECT_NEAR(rb->angularVelocity(), kRad2Deg, 0.05f);
  // A push through the set centre moves without turning.
  rb->SetAngularVelocity(0);
  rb->AddForceAtPosition({0, 6}, {0, 0}, ForceMode2D::IMPULSE);
  EXPECT_NEAR(rb->velocity().y, 2.0f, 1e-4f);
  EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
  // The mass survives switching kinematic and back.
  rb->SetIsKinematic(true);
  rb->SetIsKinematic(false);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  EXPECT_NEAR(rb->inertia(), expected, 1e-3f);
  Json state = rb->DescribeState();
  EXPECT_EQ(state["bodyType"], "DYNAMIC");
  EXPECT_EQ(state["mass"], 3.0f);
  EXPECT_EQ(state["centerOfMass"], Json::array({0.0f, 0.0f}));
  EXPECT_TRUE(state.contains("velocity"));
}

TEST(RigidbodyTest, BodyWithoutAreaGetsItsMassButDoesNotTurn) {
  World s;
  SceneObject* o = s.Object("Wire", {0, 0});
  auto* rb = o->AddComponent<Rigidbody2D>();
  o->AddComponent<EdgeCollider2D>();
  rb->SetMass(2);
  rb->SetCenterOfMass({1000, 1000});  // far off: no float trouble for Box2D
  EXPECT_EQ(rb->inertia(), 0.0f);
  s.Step(5);
  EXPECT_LT(rb->velocity().y, 0.0f);
}

TEST(RigidbodyTest, TeleportKeepsVelocityAndDefaultsHold) {
  World s;
  SceneObject* o = s.Ball("Puck", {0, 0});
  auto* rb = o->GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rb->linearDamping(), 0.0f);
  EXPECT_FLOAT_EQ(rb->angularDamping(), 0.05f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 1.0f);
  rb->SetGravityScale(0);
  rb->SetVelocity({2, 0});
  rb->SetAngularVelocity(90);
  s.Step(3);
  o->transform()->SetPosition({10, 10, 5});
  s.Step(3);  // 3 steps of 0.02 s at 2 units per second
  Vector3 p = o->transform()->position();
  EXPECT_NEAR(p.x, 10.12f, 1e-3f);
  EXPECT_NEAR(p.y, 10.0f, 1e-4f);
  EXPECT_EQ(p.z, 5.0f);  // depth is the transform's own
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  EXPECT_GT(o->transform()->rotation(), 0.0f);  // turned counter-clockwise
}

TEST(RigidbodyTest, MovePositionSweepsAKinematicBodyThere) {
  World s;
  SceneObject* o = s.Box("Lift", {0, 0}, {1, 1}, true, RigidbodyType2D::KINEMATIC);
  auto* rb = o->GetComponent<Rigidbody2D>();
  s.Step(1);
  rb->MovePosition({0.5f, 0.25f});
  s.Step(1, 0.02f);
  EXPECT_NEAR(o->transform()->position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(o->transform()->position().y, 0.25f, 1e-4f);
  EXPECT_EQ(rb->velocity(), (Vector2{0, 0}));  // the move leaves no velocity behind
}

namespace {
// A heap of boxes, balls and polygons (which settle in heaps) dropped into a cup; the hash
// of every placement.
uint64_t RunHeap() {
  World s;
  s.Box("Floor", {0, -4}, {12, 1});
  s.Box("Left", {-6, 0}, {1, 10});
  s.Box("Right", {6, 0}, {1, 10});
  std::vector<SceneObject*> all;
  for (int i = 0; i < 24; ++i) {
    Vector2 at{-4.0f + static_cast<float>(i % 8), static_cast<float>(i / 8) * 1.5f};
    SceneObject* o;
    if (i % 3 == 0) {
      o = s.Ball(fmt::format("B{}", i), at, 0.3f + 0.05f * static_cast<float>(i % 4));
    } else if (i % 3 == 1) {
      o = s.Box(fmt::format("C{}", i), at, {0.8f, 0.5f}, true);
      o->transform()->localRotation = 10.0f * static_cast<float>(i);
    } else {
      o = s.Object(fmt::format("P{}", i), at);
      o->AddComponent<Rigidbody2D>()->SetSettlesInHeaps(true);
      o->AddComponent<PolygonCollider2D>()->SetPoints(
          {{-0.5f, 0}, {0.5f, 0}, {0.5f, 0.6f}, {0, 0.1f}, {-0.5f, 0.6f}});
    }
    all.push_back(o);
  }
  s.Step(240);
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (SceneObject* o : all) {
    Vector3 p = o->transform()->position();
    mix(p.x);
    mix(p.y);
    mix(o->transform()->rotation());
  }
  return h;
}
}  // namespace

TEST(RigidbodyTest, SameSceneSteppedTwiceGivesTheSamePlacements) {
  uint64_t first = RunHeap();
  uint64_t second = RunHeap();
  EXPECT_EQ(first, second);
}

// Released strokes are made of few, long pieces and the ball of one circle; neither may pass
// through a thin wall however fast it comes (a stroke flying flat or end first, the ball).
TEST(RigidbodyTest, FastStrokesAndAFastBallDoNotTunnelThroughAThinWall) {
  struct Case {
    const char* name;
    bool ball;
    float angle;  // the stroke's heading, degrees
    float speed;
  };
  const Case cases[] = {{"stroke flying flat", false, 90, 120},
                        {"stroke flying end first", false, 0, 120},
                        {"stroke flying askew", false, 30, 90},
                        {"ball", true, 0, 150}};
  physics_test::World w;
  w.Box("Wall", {2, 0}, {0.05f, 40});
  std::vector<SceneObject*> movers;
  float y = -15;
  for (const Case& c : cases) {
    SceneObject* o = nullptr;
    if (c.ball) {
      o = w.Ball(c.name, {-2, y}, 0.3f);
      o->GetComponent<Rigidbody2D>()->SetCollisionDetectionMode(
          CollisionDetectionMode2D::CONTINUOUS);
    } else {
      o = w.Object(c.name, {-2, y});
      o->transform()->localRotation = c.angle;
      // A straight stroke 1.5 long and as wide as the drawing manager draws it.
      std::vector<Vector2> points;
      for (int i = 0; i < 15; ++i) points.emplace_back(-0.75f + 0.107f * static_cast<float>(i), 0);
      std::vector<Vector2> outline(2 * points.size());
      for (std::size_t i = 0; i < points.size(); ++i) {
        outline[points.size() - 1 - i] = points[i] - Vector2(0, 0.07f);
        outline[points.size() + i] = points[i] + Vector2(0, 0.07f);
      }
      o->AddComponent<Rigidbody2D>();
      o->AddComponent<PolygonCollider2D>()->SetPoints(outline);
      EXPECT_LE(o->GetComponent<PolygonCollider2D>()->pieces().size(), 2u) << c.name;
    }
    o->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    movers.push_back(o);
    y += 8;
  }
  w.Step();
  for (std::size_t i = 0; i < movers.size(); ++i)
    movers[i]->GetComponent<Rigidbody2D>()->SetVelocity({cases[i].speed, 0});
  w.Step(30);
  for (std::size_t i = 0; i < movers.size(); ++i)
    EXPECT_LT(movers[i]->transform()->position().x, 2) << cases[i].name;
  // Continuous collision is only used while something moves that fast.
  auto* physics = w.h->GetSystem<PhysicsWorld>();
  for (SceneObject* o : movers) {
    o->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
    o->GetComponent<Rigidbody2D>()->SetAngularVelocity(0);
  }
  w.Step(2);
  EXPECT_FALSE(physics->continuousLastStep());
  movers.back()->GetComponent<Rigidbody2D>()->SetVelocity({-150, 0});
  w.Step(2);
  EXPECT_TRUE(physics->continuousLastStep());
}

namespace {
// The outline of a stroke 0.14 wide along `centre`, as the drawing manager builds it.
std::vector<Vector2> StrokeOutline(const std::vector<Vector2>& centre) {
  std::vector<Vector2> outline(2 * centre.size());
  float angle = 0;
  for (std::size_t i = 0; i < centre.size(); ++i) {
    if (i + 1 < centre.size())
      angle = std::atan2(centre[i].y - centre[i + 1].y, centre[i].x - centre[i + 1].x) + 1.5707964f;
    const Vector2 normal(std::cos(angle), std::sin(angle));
    outline[centre.size() - 1 - i] = centre[i] - normal * 0.07f;
    outline[centre.size() + i] = centre[i] + normal * 0.07f;
  }
  return outline;
}
}  // namespace

// Continuous collision stays off while nothing can pass through what it may hit: a ball
// spinning in place moves no part of its circle, and a stroke is as thick as its width however
// thin the triangles at its sharp turns are.
TEST(RigidbodyTest, NeitherASpinningBallNorAStrokesThinPiecesTurnOnContinuousCollision) {
  World w;
  w.Box("Floor", {0, -3}, {20, 1});
  SceneObject* ball = w.Ball("Ball", {-4, 0}, 0.3f);
  auto* ballBody = ball->GetComponent<Rigidbody2D>();
  ballBody->SetCollisionDetectionMode(CollisionDetectionMode2D::CONTINUOUS);
  ballBody->SetGravityScale(0);
  // A scribble that turns back sharply.
  std::vector<Vector2> centre;
  for (int i = 0; i < 40; ++i) {
    const int leg = i / 8, at = i % 8;
    centre.emplace_back(0.11f * static_cast<float>(leg % 2 ? 7 - at : at),
                        0.03f * static_cast<float>(i));
  }
  SceneObject* stroke = w.Object("Stroke", {2, -2});
  stroke->AddComponent<Rigidbody2D>()->SetGravityScale(0);
  stroke->AddComponent<PolygonCollider2D>()->SetPoints(StrokeOutline(centre));
  w.Step();
  auto* physics = w.h->GetSystem<PhysicsWorld>();
  ballBody->SetAngularVelocity(3000);  // degrees a second: 0.3 wide, 0.3 around per step
  w.Step(2);
  EXPECT_FALSE(physics->continuousLastStep()) << "spinning in place";
  ballBody->SetAngularVelocity(0);
  ballBody->SetVelocity({3, 0});  // 0.05 a step, less than half the stroke's width
  w.Step(2);
  EXPECT_FALSE(physics->continuousLastStep()) << "slower than half the stroke's width";
  ballBody->SetVelocity({6, 0});
  w.Step(2);
  EXPECT_TRUE(physics->continuousLastStep()) << "faster than half the stroke's width";
}

namespace {

// A wavy stroke of `count` points `step` apart (a wave `amplitude` high, of `frequency` per
// unit) lying across two posts at plus and minus `post`, with a mass of a unit a point.
SceneObject* WavyStrokeOnPosts(World& w, int count, float step, float amplitude, float frequency,
                               float post) {
  w.Box("Floor", {0, -4}, {20, 1});
  w.Box("Left post", {-post, -1.5f}, {0.4f, 3});
  w.Box("Right post", {post, -1.5f}, {0.4f, 3});
  std::vector<Vector2> centre;
  const float from = -0.5f * step * static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    const float x = from + step * static_cast<float>(i);
    centre.emplace_back(x, amplitude * std::sin(frequency * x));
  }
  SceneObject* stroke = w.Object("Stroke", {0, 0.3f});
  stroke->AddComponent<Rigidbody2D>()->SetMass(static_cast<float>(count));
  stroke->AddComponent<PolygonCollider2D>()->SetPoints(StrokeOutline(centre));
  return stroke;
}

// Balls in a row at height y, thrown straight down at `speed`, continuous collision on.
std::vector<SceneObject*> FastBalls(World& w, int count, float x, float apart, float y,
                                    float speed) {
  std::vector<SceneObject*> balls;
  for (int i = 0; i < count; ++i) {
    SceneObject* ball =
        w.Ball(fmt::format("Ball{}", i), {x + apart * static_cast<float>(i), y}, 0.3f);
    auto* body = ball->GetComponent<Rigidbody2D>();
    body->SetCollisionDetectionMode(CollisionDetectionMode2D::CONTINUOUS);
    body->SetVelocity({0, -speed});
    balls.push_back(ball);
  }
  return balls;
}

}  // namespace

// A stroke of many pieces that lies still keeps out of the continuous pass, which a fast
// ball's steps run: the ball still does not pass through it.
TEST(RigidbodyTest, AFastBallDoesNotPassThroughAStrokeOfManyPiecesAtRest) {
  World w;
  SceneObject* stroke = WavyStrokeOnPosts(w, 80, 0.1f, 0.15f, 3, 3.8f);
  ASSERT_GE(stroke->GetComponent<PolygonCollider2D>()->pieces().size(), 16u);
  w.Step(20);  // lands on the posts, still awake
  std::vector<SceneObject*> balls = FastBalls(w, 3, -2.5f, 2.2f, 3, 150);
  w.Step(2);
  EXPECT_TRUE(w.h->GetSystem<PhysicsWorld>()->continuousLastStep());
  w.Step(30);
  for (SceneObject* ball : balls)
    EXPECT_GT(ball->transform()->position().y, stroke->transform()->position().y) << ball->name;
}

// A stroke of hundreds of pieces that lies still sits the continuous pass out even against a
// fast ball (advancing it to each impact moves every piece) while the ball is too slow to come
// out on its far side within a step, and takes part when it is faster: no ball passes through.
TEST(RigidbodyTest, AFastBallDoesNotPassThroughAStrokeOfHundredsOfPiecesAtRest) {
  for (float speed : {15.0f, 150.0f}) {
    SCOPED_TRACE(speed);
    World w;
    SceneObject* stroke = WavyStrokeOnPosts(w, 400, 0.0215f, 0.12f, 9, 4.2f);
    ASSERT_GE(stroke->GetComponent<PolygonCollider2D>()->pieces().size(),
              static_cast<size_t>(PhysicsWorld::kManyPieces));
    w.Step(20);
    std::vector<SceneObject*> balls = FastBalls(w, 5, -3, 1.5f, 1.2f, speed);
    w.Step(2);
    EXPECT_TRUE(w.h->GetSystem<PhysicsWorld>()->continuousLastStep());
    w.Step(30);
    for (SceneObject* ball : balls)
      EXPECT_GT(ball->transform()->position().y, stroke->transform()->position().y) << ball->name;
  }
}
