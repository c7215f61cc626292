// Contact notifications: one begin and one end per collider pair, triggers apart from
// collisions, ends for colliders that are disabled or destroyed while touching, and
// handlers that destroy or move things.
#include <gtest/gtest.h>

#include "engine/core/layers.hpp"
#include "engine/core/log.hpp"
#include "tests/engine/physics/physics_scene.hpp"

using namespace engine;
using World = physics_test::World;
using physics_test::ContactJournal;
using Lines = std::vector<std::string>;

namespace {
// A ball resting on a floor, both journaled.
struct Resting : World {
  Lines log;
  SceneObject* floor;
  SceneObject* ball;
  ContactJournal* ballJournal;
  // The floor's top is at -0.5 and a resting ball's centre at 0, so the ball drops 0.5 units,
  // which takes about 0.32 s. The 30 frames of 1/60 s leave it landed and lying still. Both
  // journals are attached before the first step, or the landing would go unrecorded.
  Resting() {
    floor = Box("Floor", {0, -1}, {10, 1});
    ball = Ball("Ball", {0, 0.5f});
    ball->tag = "Ball";
    Journal(floor, log);
    ballJournal = Journal(ball, log);
    Step(30);
  }
};
}  // namespace

TEST(ContactTest, CollisionBeginsOnceAndEndsOnce) {
  Resting s;
  EXPECT_EQ(s.log, (Lines{"Floor:CollisionEnter:Ball", "Ball:CollisionEnter:Floor"}));
  ASSERT_EQ(s.ballJournal->enters.size(), 1u);
  // This refers into the journal's own vector, so it is read before later steps can add entries.
  // Seen from the ball, collider is the other party and otherCollider its own.
  const Collision2D& c = s.ballJournal->enters[0];
  EXPECT_EQ(c.collider, s.floor->GetComponent<Collider2D>());
  EXPECT_EQ(c.otherCollider, s.ball->GetComponent<Collider2D>());
  EXPECT_EQ(c.rigidbody, nullptr);  // the floor is a static collider
  EXPECT_EQ(c.otherRigidbody, s.ball->GetComponent<Rigidbody2D>());
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-4f);  // from the floor toward the ball
  EXPECT_NEAR(c.contacts[0].point.y, -0.5f, 0.02f);
  // A drop of 0.5 units lands at about 3.1 units per second; the floor's velocity of 0 minus the
  // ball's -3.1 gives a positive y.
  EXPECT_GT(c.relativeVelocity.y, 1.0f);  // the floor rises toward the falling ball
  s.log.clear();
  s.Step(30);  // resting: nothing new
  EXPECT_TRUE(s.log.empty());
  // From y = 4 the ball cannot fall back to the floor within two frames, so no new enter can
  // follow the exits.
  s.ball->transform()->SetPosition({0, 4, 0});
  s.Step(2);  // frames of 1/60 s: the second surely holds a step
  EXPECT_EQ(s.log, (Lines{"Floor:CollisionExit:Ball", "Ball:CollisionExit:Floor"}));
}

TEST(ContactTest, TriggerSendsTriggerNotificationsOnly) {
  World s;
  Lines log;
  SceneObject* zone = s.Box("Zone", {0, 0}, {4, 1});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  s.Journal(zone, log);
  s.Journal(s.Ball("Ball", {0, 3}, 0.25f), log);
  // The ball has left the zone once its centre is below -0.75, a fall of 3.75 units or about 0.9
  // s; 90 frames give it 1.5 s.
  s.Step(90);  // falls right through
  EXPECT_EQ(log, (Lines{"Zone:TriggerEnter:Ball", "Ball:TriggerEnter:Zone", "Zone:TriggerExit:Ball",
                        "Ball:TriggerExit:Zone"}));
}

TEST(ContactTest, StaticAndKinematicCollidersNeverTouchEachOther) {
  World s;
  Lines log;
  s.Journal(s.Box("Wall", {0, 0}, {2, 2}), log);
  // The boxes overlap from the start, so only the body types keep the log empty. Once the lift
  // turns dynamic, the same overlap must be reported without anything having moved into place.
  SceneObject* lift = s.Box("Lift", {0, 0}, {1, 1}, true, RigidbodyType2D::KINEMATIC);
  s.Journal(lift, log);
  s.Step(5);
  EXPECT_TRUE(log.empty());
  lift->GetComponent<Rigidbody2D>()->SetIsKinematic(false);
  s.Step(2);
  EXPECT_EQ(log, (Lines{"Wall:CollisionEnter:Lift", "Lift:CollisionEnter:Wall"}));
}

TEST(ContactTest, RemovingATouchingColliderEndsItsContacts) {
  struct Case {
    const char* what;
    std::function<void(Resting&)> remove;
    std::function<void(Resting&)> restore;
    // The exact lines expected after the removal. A ball that is deactivated or destroyed as a
    // whole gets no exit itself; one that loses just its collider still does, since its journal
    // lives on.
    Lines ends;
  };
  // The third case takes away the floor's collider instead of the ball's, so contacts are ended
  // from either side.
  Case cases[] = {
      {"collider disabled",
       [](Resting& s) { s.ball->GetComponent<Collider2D>()->SetEnabled(false); },
       [](Resting& s) { s.ball->GetComponent<Collider2D>()->SetEnabled(true); },
       {"Floor:CollisionExit:Ball", "Ball:CollisionExit:Floor"}},
      {"object deactivated",
       [](Resting& s) { s.ball->SetActive(false); },
       [](Resting& s) { s.ball->SetActive(true); },
       {"Floor:CollisionExit:Ball"}},
      {"body disabled",
       [](Resting& s) { s.floor->GetComponent<Collider2D>()->SetEnabled(false); },
       [](Resting& s) { s.floor->GetComponent<Collider2D>()->SetEnabled(true); },
       {"Floor:CollisionExit:Ball", "Ball:CollisionExit:Floor"}},
      {"object destroyed",
       [](Resting& s) { s.h->Destroy(s.ball); },
       nullptr,
       {"Floor:CollisionExit:Ball"}},
      {"collider destroyed",
       [](Resting& s) { s.h->Destroy(s.ball->GetComponent<Collider2D>()); },
       nullptr,
       {"Floor:CollisionExit:Ball", "Ball:CollisionExit:Floor"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh scene, because some of the removals cannot be undone.
    Resting s;
    s.log.clear();
    c.remove(s);
    s.Step(2);
    EXPECT_EQ(s.log, c.ends);
    // The destroying cases pass nullptr, which leaves this std::function empty; calling it would
    // throw.
    if (!c.restore) continue;
    s.log.clear();
    c.restore(s);
    s.Step(2);
    EXPECT_EQ(s.log, (Lines{"Floor:CollisionEnter:Ball", "Ball:CollisionEnter:Floor"}));
  }
}

TEST(ContactTest, EndAfterDestroyStillShowsTheDestroyedObject) {
  World s;
  Lines log;
  SceneObject* zone = s.Box("Goal", {0, 0}, {2, 2});
  zone->GetComponent<Collider2D>()->SetIsTrigger(true);
  std::string tagSeen;
  // Calls the base handler first so the exit still reaches the log, then reads the tag through the
  // pointer it was given, which works only if the destroyed object is still readable at that
  // moment.
  struct Watch : ContactJournal {
    std::string* tag;
    void OnTriggerExit2D(Collider2D* other) override {
      ContactJournal::OnTriggerExit2D(other);
      *tag = other->CompareTag("Outside") ? "Outside" : "other";
    }
  };
  auto* w = zone->AddComponent<Watch>();
  // Both pointers have to be set before the first step, as the handlers write through them.
  w->journal = &log;
  w->tag = &tagSeen;
  SceneObject* thing = s.Ball("Thing", {0, 0}, 0.2f);
  thing->tag = "Outside";
  s.Step(2);
  // In four frames the ball falls only about 0.02 units and stays well inside the 2 x 2 zone, so
  // the exit can come only from the destruction.
  s.h->Destroy(thing);
  s.Step(2);
  EXPECT_EQ(log, (Lines{"Goal:TriggerEnter:Thing", "Goal:TriggerExit:Thing"}));
  EXPECT_EQ(tagSeen, "Outside");
}

TEST(ContactTest, HandlersMayDestroyAndTeleportBodies) {
  World s;
  Lines log;
  // The goal removes each ball that arrives; the bouncer throws itself back up.
  SceneObject* goal = s.Box("Goal", {-3, 0}, {2, 1});
  goal->GetComponent<Collider2D>()->SetIsTrigger(true);
  auto* goalJournal = s.Journal(goal, log);
  // Destroys the other object from inside its own enter notification; the counts below check that
  // this still yields exactly one enter and one exit.
  goalJournal->onTriggerEnter = [&](Collider2D* other) { s.h->Destroy(other->sceneObject()); };
  s.Box("Floor", {3, -1}, {2, 1});
  SceneObject* bouncer = s.Ball("Bouncer", {3, 1});
  auto* bj = s.Journal(bouncer, log);
  int teleports = 0;
  bj->onCollisionEnter = [&](const Collision2D&) {
    // The old count is compared, so only the first landing teleports; the second raises the count
    // to 2 and lets the ball rest.
    if (teleports++ == 0) bouncer->transform()->SetPosition({3, 5, 0});
  };
  // A Ref can be asked whether its object is still alive, where a plain pointer would dangle after
  // the goal destroys the ball.
  Ref<SceneObject> ball(s.Ball("Ball", {-3, 2}, 0.25f));
  s.Step(120);
  EXPECT_FALSE(ball.alive());
  // Lines are counted rather than the whole log compared, because the bouncer writes to the same
  // log.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Goal:TriggerEnter:Ball"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "Goal:TriggerExit:Ball"), 1);
  // It was thrown up once, kept falling, and landed again.
  EXPECT_EQ(teleports, 2);
  EXPECT_NEAR(bouncer->transform()->position().y, 0.0f, 0.05f);
}

TEST(ContactTest, LayerMatrixFromSettingsAndAtRunTime) {
  testing_support::ScratchAssets assets;
  // The file has to be written before the harness is built on its path. The second ignore pair
  // names an unlisted layer: it is logged by its zero-based place, /ignore/1, while the first pair
  // still applies.
  assets.Write("settings/physics.json", R"({
    "layers": ["Default", "", "Ignore Raycast", "", "", "", "", "", "OnDraw", "Drawing", "Ball", "Obstacle"],
    "ignore": [["Ball", "Obstacle"], ["Ball", "Nowhere"]]
  })");
  testing_support::Harness h(assets.path());
  EXPECT_TRUE(Log::Contains("settings/physics.json: /ignore/1: no physics layer \"Nowhere\""));
  int ballLayer = Layers::NameToLayer("Ball"), obstacle = Layers::NameToLayer("Obstacle");
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(ballLayer, obstacle));
  // The pair is listed once in the settings but holds in both orders.
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(obstacle, ballLayer));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(ballLayer, 0));

  auto make = [&](const char* name, Vector2 at, Vector2 size, int layer) {
    SceneObject* o = h.Create(name);
    o->layer = layer;
    o->transform()->localPosition = {at.x, at.y, 0};
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  };
  // The shelf's top is at 0.25 and the floor's at -2.75, so a ball of radius 0.25 rests at 0.5 on
  // the one and at -2.5 on the other.
  make("Shelf", {0, 0}, {4, 0.5f}, obstacle);
  make("Floor", {0, -3}, {4, 0.5f}, 0);
  SceneObject* ball = h.Create("Ball");
  ball->layer = ballLayer;
  ball->transform()->localPosition = {0, 2, 0};
  ball->AddComponent<Rigidbody2D>();
  ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  h.Step(120);
  EXPECT_NEAR(ball->transform()->position().y, -2.5f, 0.05f);  // through the shelf, on the floor
  // Switched off while resting: it drops through the floor as well.
  Physics2D::IgnoreLayerCollision(ballLayer, 0, true);
  h.Step(30);
  EXPECT_LT(ball->transform()->position().y, -3.0f);
  // And a layer change of the object counts from the next step.
  Physics2D::IgnoreLayerCollision(ballLayer, 0, false);
  ball->transform()->SetPosition({0, 2, 0});
  // A teleport keeps the velocity, so the speed gained in the drop is cleared to start the last
  // fall from rest.
  ball->GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  // Only the Ball layer ignores Obstacle; on layer 0 the ball collides with the shelf it passed
  // through before.
  ball->layer = 0;
  h.Step(60);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);  // now it rests on the shelf
}
