// Gates move a tagged body to their exit and keep its motion; transporters do nothing;
// visibility switches move every adapter's sprite between the shown and hidden layers.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "game/level/appearance_adapter.hpp"
#include "game/level/in_gate.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;
using engine::Rigidbody2D;
using engine::Vector2;

namespace {

// A null outGate leaves the field out of the JSON altogether, which is how a test builds a gate
// with no exit. The collider is a trigger, so the ball flies through it instead of bouncing off.
Json Gate(const std::string& name, float x, float y, Json outGate) {
  Json gate = {{"type", "InGate"}};
  if (!outGate.is_null()) gate["outGate"] = outGate;
  return Node(
      name, x, y,
      Json::array({{{"type", "CircleCollider2D"}, {"radius", 0.4}, {"isTrigger", true}}, gate}));
}

Json Exit(const std::string& name, float x, float y) {
  return Node(name, x, y, Json::array({{{"type", "OutGate"}}}));
}

// The sprite is written with the layer "Default", so reading back "Stuff" or "Invisible" proves
// that the adapter set it. The box collider is not a trigger and therefore stays solid.
Json Adapter(const std::string& name, float x, float y, bool startVisible) {
  return Node(name, x, y,
              Json::array({{{"type", "SpriteRenderer"}, {"sortingLayerName", "Default"}},
                           {{"type", "BoxCollider2D"}, {"size", {2, 0.25}}},
                           {{"type", "AppearanceAdapter"}, {"isVisibleWhenStart", startVisible}}}));
}

class GateTest : public LevelTest {
 protected:
  // A ball without gravity sent rightwards at 3 units per second.
  void Launch() {
    // Call this after Load: the body is looked up in the loaded scene and used without a null
    // check.
    auto* body = Get<Rigidbody2D>("Ball");
    body->SetVelocity({3, 0});
    body->SetAngularVelocity(120);
  }
};

std::string LayerOf(engine::SceneObject* o) {
  return o->GetComponent<engine::SpriteRenderer>()->sortingLayerName;
}

}  // namespace

TEST_F(GateTest, InGateMovesTheBallToItsExitKeepingItsMotion) {
  Load(Json::array({Gate("In", 0, 0, "Out"), Exit("Out", 5, 3), Ball("Ball", -2, 0, "Ball", 0)}));
  // Node writes only x and y, so the exit's depth has to be set on the loaded object, before the
  // ball reaches the gate.
  Find("Out")->transform()->localPosition.z = 2;
  Launch();
  ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().x > 4; }, 120));
  engine::Vector3 p = Find("Ball")->transform()->position();
  // Moved as soon as the contact was reported: at most a step of travel past the exit.
  EXPECT_NEAR(p.x, 5, 0.07f);
  EXPECT_NEAR(p.y, 3, 1e-3);
  EXPECT_FLOAT_EQ(p.z, 2);  // depth taken from the exit too
  auto* body = Get<Rigidbody2D>("Ball");
  EXPECT_NEAR(body->velocity().x, 3, 1e-3);
  EXPECT_NEAR(body->velocity().y, 0, 1e-3);
  EXPECT_NEAR(body->angularVelocity(), 120, 120 * 0.05f);  // less the angular damping
  Step(30);
  // Half a second at 3 units per second adds 1.5, so the ball should be near 6.5: it flies on from
  // the exit and is not held there.
  EXPECT_NEAR(Find("Ball")->transform()->position().x, 5 + 3 * 0.5f, 0.1f);
}

// In one second an undisturbed ball goes from x = -2 to 1, straight across the gate at 0. The
// second scene does have an exit, at y = 3, so a y still at 0 shows that the tag "Balls" was
// refused.
TEST_F(GateTest, GateWithoutExitOrForAnotherTagLetsTheBallPass) {
  Load(Json::array({Gate("In", 0, 0, nullptr), Ball("Ball", -2, 0, "Ball", 0)}));
  Launch();
  Step(60);
  EXPECT_NEAR(Find("Ball")->transform()->position().x, 1, 0.07f);
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0, 1e-3);

  Load(Json::array({Gate("In", 0, 0, "Out"), Exit("Out", 5, 3), Ball("Ball", -2, 0, "Balls", 0)}),
       "Tagged");
  Launch();
  Step(60);
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0, 1e-3);
}

// The outGate names an object that exists in the scene, so the ball staying on its line cannot be
// put down to a missing target.
TEST_F(GateTest, TransporterMovesNothing) {
  Load(Json::array(
      {Node("Transporter", 0, 0,
            Json::array({{{"type", "CircleCollider2D"}, {"radius", 0.4}, {"isTrigger", true}},
                         {{"type", "Transporter"}, {"outGate", "Target"}}})),
       Node("Target", 5, 3), Ball("Ball", -2, 0, "Ball", 0)}));
  int transports = 0;
  EventManager::onTransportTrigger.Subscribe(&transports, &transports, [&] { ++transports; });
  Launch();
  Step(60);
  EXPECT_NEAR(Find("Ball")->transform()->position().x, 1, 0.07f);
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0, 1e-3);
  EXPECT_EQ(transports, 0);
}

TEST_F(GateTest, AdaptersFollowTheLastTriggerTouchedFadingAndTheSwitchFlips) {
  auto switchAt = [](const char* prefab, float x) {
    return Json{{"prefab", prefab}, {"name", prefab}, {"transform", {{"position", {x, 0}}}}};
  };
  Load(Json::array({switchAt("ShowTrigger", -3), switchAt("HideTrigger", 3),
                    Adapter("Shown", 0, 4, true), Adapter("Hidden", 0, 6, false),
                    Ball("Ball", 0, 0, "Ball", 0)}));
  // The layer is set when created, before any frame, without a fade.
  EXPECT_EQ(LayerOf(Find("Shown")), "Stuff");
  EXPECT_EQ(LayerOf(Find("Hidden")), "Invisible");
  auto alpha = [&](const char* name) {
    return Find(name)->GetComponent<engine::SpriteRenderer>()->color.a;
  };
  auto visit = [&](float x) {
    Find("Ball")->transform()->SetPosition({x, 0});
    Step(2);
    Find("Ball")->transform()->SetPosition({0, 0});
    Step(2);
  };
  Step();
  visit(3);
  // Fading out: still drawn, fainter; the switch's glyph is turning, its plate is not.
  EXPECT_EQ(LayerOf(Find("Shown")), "Stuff");
  EXPECT_GT(alpha("Shown"), 0.2f);
  EXPECT_LT(alpha("Shown"), 0.9f);
  EXPECT_LT(Find("HideTrigger/Cross")->transform()->localScale.x, 0.95f);
  EXPECT_FLOAT_EQ(Find("HideTrigger")->transform()->localScale.x, 1);
  Step(30);
  EXPECT_EQ(LayerOf(Find("Shown")), "Invisible");
  EXPECT_EQ(LayerOf(Find("Hidden")), "Invisible");
  EXPECT_FLOAT_EQ(alpha("Shown"), 1);  // kept for the next fade in
  EXPECT_FLOAT_EQ(Find("HideTrigger/Cross")->transform()->localScale.x, 1);  // face up again
  visit(-3);
  // Fading in: on the shown layer at once, from clear.
  EXPECT_EQ(LayerOf(Find("Shown")), "Stuff");
  EXPECT_EQ(LayerOf(Find("Hidden")), "Stuff");
  EXPECT_LT(alpha("Hidden"), 0.6f);
  EXPECT_GT(alpha("Hidden"), 0.0f);
  Step(30);
  EXPECT_FLOAT_EQ(alpha("Shown"), 1);
  EXPECT_FLOAT_EQ(alpha("Hidden"), 1);
  visit(-3);  // the same trigger again: no change
  EXPECT_EQ(LayerOf(Find("Hidden")), "Stuff");
  // Shown again in the middle of fading out: it comes back from where it was.
  visit(3);
  float faded = alpha("Shown");
  visit(-3);
  EXPECT_EQ(LayerOf(Find("Shown")), "Stuff");
  EXPECT_LE(alpha("Shown"), faded + 0.25f);
  Step(30);
  EXPECT_EQ(LayerOf(Find("Shown")), "Stuff");
  EXPECT_FLOAT_EQ(alpha("Shown"), 1);
}

TEST_F(GateTest, HiddenAdapterStillHoldsTheBall) {
  Load(Json::array({Adapter("Hidden", 0, 0, false), Ball("Ball", 0, 1.5f)}));
  Step(90);
  EXPECT_EQ(LayerOf(Find("Hidden")), "Invisible");
  // The ball rests on the bar's top: half the 0.25 thickness plus the ball's radius gives 0.425. A
  // hidden adapter thus changes its sprite's layer but keeps its collider.
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0.125f + 0.3f, 0.03f);
}
