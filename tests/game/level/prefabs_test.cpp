// The shipped prefabs of the level elements: each builds, and placed together they play
// as a level designer expects (the ball lands in the goal, a key opens a door, a gate
// pair moves the ball, a mover lays its guide) and draw with the game's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/door.hpp"
#include "tests/engine/render/drawn_harness.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;
using testing_support::Hex;
using testing_support::Near;

namespace {

// Builds a prefab instance at (x, y) and lays extra over it. Whatever extra names wins, so a
// "position" inside its transform would replace x and y.
Json Place(const std::string& prefab, float x, float y, Json extra = Json::object()) {
  Json n = {{"prefab", prefab}, {"transform", {{"position", {x, y}}}}};
  for (auto& [k, v] : extra.items()) {
    // The transform is merged key by key, because replacing it whole would drop the position set
    // above: Place("Door", -1, 0, ...) with a scale of {2, 1, 1} keeps both. Other keys, such as
    // "components", are set whole.
    if (k == "transform")
      for (auto& [tk, tv] : v.items()) n["transform"][tk] = tv;
    else
      n[k] = v;
  }
  return n;
}

class PrefabTest : public FinishWatchingTest {};

}  // namespace

// Each entry of the shipped folder gets its own place, 3 units from the last, high up at y = 20.
// The folder is listed in no fixed order, so which prefab stands where may differ between
// machines.
TEST_F(PrefabTest, EveryPrefabBuilds) {
  Json objects = Json::array();
  int i = 0;
  for (auto& entry :
       std::filesystem::directory_iterator(testing_support::SourceAssets() / "prefabs"))
    objects.push_back(Place(entry.path().stem().string(), 3.0f * i++, 20));
  // i has counted the entries by now. Without this check an empty folder would load an empty scene
  // and pass.
  ASSERT_GT(i, 20);
  Load(objects);
  Step(5);
}

TEST_F(PrefabTest, BallDroppedIntoTheGoalFinishesTheLevel) {
  // Set after SetUp, which resets the game state, and before the ball can land: the finish event
  // must carry this number.
  GameManager::playingLevel = 4;
  Load(Json::array({Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}}})),
                    Place("Goal", 0, -2), Place("Ball", 0.1f, 1)}));
  ASSERT_TRUE(StepUntil([&] { return !Find("Ball"); }, 180));
  // Comparing the whole list also proves that the event came exactly once.
  EXPECT_EQ(finished, std::vector<int>{4});
}

TEST_F(PrefabTest, BallMissingTheCupRollsOffItsSide) {
  Load(Json::array({Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}}})),
                    Place("Goal", 0, -2), Place("Ball", 0.75f, 1)}));
  // The same 180 frames in which the test above requires a hit, so a late score would still be
  // caught.
  Step(180);
  ASSERT_NE(Find("Ball"), nullptr);
  EXPECT_TRUE(finished.empty());
}

TEST_F(PrefabTest, KeyOpensTheDoorUnderTheBall) {
  // A two-unit door from a hinge at x = -1; the ball drops through the key onto it.
  Load(Json::array(
      {Place("Door", -1, 0,
             {{"transform", {{"scale", {2, 1, 1}}}},
              {"components", {{{"type", "Door"}, {"closeScale", 2}}}}}),
       Place("Key", 0.2f, 2.5f,
             {{"components",
               {{{"type", "KeyOfDoor"}, {"doors", {"Door"}}, {"doorGoalStates", {"OPENING"}}}}}}),
       Place("Ball", 0.2f, 3.5f)}));
  // Ten frames are too short for the ball to drop the unit down to the key. The door still being
  // at rest shows that nothing but the key sets it off.
  Step(10);
  EXPECT_EQ(Get<Door>("Door")->doorState, DoorState::STOP);
  ASSERT_TRUE(StepUntil([&] { return Get<Door>("Door")->doorState == DoorState::OPENING; }, 120));
  ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().y < -3; }, 240));
  // The bar reaches right from its hinge at x = -1, so a negative x scale means it has passed
  // through zero and now lies left of the hinge, clear of the ball's path at x = 0.2.
  EXPECT_LT(Find("Door")->transform()->localScale.x, 0);
}

TEST_F(PrefabTest, ClosedDoorHoldsTheBall) {
  Load(Json::array(
      {Place("Door", -1, 0, {{"transform", {{"scale", {2, 1, 1}}}}}), Place("Ball", 0, 1)}));
  Step(120);
  // The ball's centre rests at the bar's upper face, 0.125 above the pivot line, plus its radius
  // of 0.3, so at 0.425.
  EXPECT_NEAR(Find("Ball")->transform()->position().y, 0.125f + 0.3f, 0.03f);
}

TEST_F(PrefabTest, GatePairMovesTheBall) {
  Load(Json::array({Place("InGateCyan", 0, 0,
                          {{"components", {{{"type", "InGate"}, {"outGate", "OutGateCyan"}}}}}),
                    Place("OutGateCyan", 2, -3), Place("Ball", 0, 1.5f)}));
  // The ball falls straight down from x = 0, so only the gate can bring it past 1.5.
  ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().x > 1.5f; }, 120));
  // One-sided on purpose: the exit is at y = -3 and the ball arrives with its falling speed, so it
  // may already be a little lower.
  EXPECT_LT(Find("Ball")->transform()->position().y, -2.9f);
}

TEST_F(PrefabTest, MoverLaysItsGuideAlongItsTrack) {
  Load(Json::array({Place("HorizontalMover", 1, 2), Place("VerticalMover", -1, 0)}));
  Step();
  // This local h hides the fixture's harness of the same name inside this test; Get, Find and Step
  // still use the member.
  auto* h = Get<engine::LineRenderer>("HorizontalMover");
  ASSERT_EQ(h->positionCount(), 2);
  // The track runs 1.5 to either side of where the mover was placed: x = 1 gives -0.5 and 2.5. The
  // points are in world space.
  EXPECT_EQ(h->GetPosition(0), (engine::Vector3{-0.5f, 2, 0}));
  EXPECT_EQ(h->GetPosition(1), (engine::Vector3{2.5f, 2, 0}));
  auto* v = Get<engine::LineRenderer>("VerticalMover");
  EXPECT_EQ(v->GetPosition(0), (engine::Vector3{-1, -1.5f, 0}));
  EXPECT_EQ(v->GetPosition(1), (engine::Vector3{-1, 1.5f, 0}));
  Step(60);  // the guide stays while the mover travels
  EXPECT_EQ(h->GetPosition(0), (engine::Vector3{-0.5f, 2, 0}));
  // Proves that the mover did leave x = 1; otherwise an unchanged guide would say nothing.
  EXPECT_GT(Find("HorizontalMover")->transform()->position().x, 1.5f);
}

TEST_F(PrefabTest, GalleryDrawsEveryElementInItsColour) {
  // The ball has no gravity and the spinner no speed, so neither drifts from the place laid out
  // for it before the picture is taken.
  Json objects = Json::array(
      {Node("Main Camera", 0, 0,
            Json::array(
                {{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", "#F5F1E8"}}}),
            "MainCamera"),
       Place("Wall", 0, -4.6f,
             {{"components",
               {{{"type", "SpriteRenderer"}, {"size", {5.4, 0.25}}},
                {{"type", "BoxCollider2D"}, {"size", {5.4, 0.25}}}}}}),
       Place("Ball", -2, 4.1f, {{"components", {{{"type", "Rigidbody2D"}, {"gravityScale", 0}}}}}),
       Place("Goal", 1.7f, -3.8f),
       Place("GravitySwitchDown", -2, 2.6f),
       Place("GravitySwitchUp", -0.9f, 2.6f),
       Place("GravitySwitchInvert", 0.2f, 2.6f),
       Place("GravityController", 0, 0),
       Place("Key", 1.5f, 2.6f),
       Place("SolidKey", 2.1f, 1.5f),
       Place("Door", -2.4f, 1.3f, {{"transform", {{"scale", {1.6, 1, 1}}}}}),
       Place("Door", -0.2f, 0.6f,
             {{"name", "Opening Door"},
              {"transform", {{"scale", {0.5, 1, 1}}}},
              {"components", {{{"type", "Door"}, {"doorType", "DOWN_TO_UP"}}}}}),
       Place("InGateOrange", -2.1f, -0.2f),
       Place("OutGateOrange", -1.1f, -0.2f),
       Place("InGateCyan", 0.8f, -0.2f),
       Place("OutGateCyan", 1.8f, -0.2f),
       Place("InGatePink", -2.1f, -1.3f),
       Place("OutGatePink", -1.1f, -1.3f),
       Place("Transporter", 0.8f, -1.3f),
       Place("ShowTrigger", 1.8f, -1.3f),
       Place("HideTrigger", 1.8f, -2.3f),
       Place("VanishingWall", -1.2f, -2.2f),
       Place("AppearingWall", -1.2f, -2.6f),
       Place("HorizontalMover", -0.9f, 3.8f),
       Place("VerticalMover", 2.4f, 3.6f, {{"transform", {{"rotation", 90}}}}),
       Place("Spinner", 0.2f, 1.5f,
             {{"components", {{{"type", "RotateStuff"}, {"rotationSpeed", 0}}}}}),
       Place("NoDrawingArea", -1.4f, -3.7f)});
  ASSERT_NE(objects.size(), 0u);
  // Written but not passed to Load, which would make the headless harness. The fixture's h stays
  // null here, so Find, Get and Step must not be called in this test.
  Write("Gallery", objects);
  testing_support::DrawnHarness d(assets.path());
  ASSERT_EQ(d.harness.LoadScene("Gallery"), "");
  d.Frame();
  d.MaybeSave("LevelPrefabs");
  engine::Picture p = d.Capture();
  ASSERT_FALSE(p.empty());
  engine::Camera* cam = engine::Camera::main();
  // Takes world units, so the sample points below can be read against the positions given to
  // Place.
  auto at = [&](float x, float y) { return p.AtScreen(cam->WorldToScreenPoint({x, y, 0}).xy()); };
  EXPECT_TRUE(Near(at(-1.9f, 4.0f), Hex("#F2545B")));   // the ball, beside its highlight
  EXPECT_TRUE(Near(at(1.7f, -4.24f), Hex("#27B36A")));  // the cup's floor
  EXPECT_TRUE(Near(at(-1.8f, 1.3f), Hex("#4C6EF5")));   // a closed door's bar
  EXPECT_TRUE(Near(at(-2.0f, 2.3f), Hex("#3D8BFD")));   // a down switch, below its arrow
  EXPECT_TRUE(Near(at(-1.2f, -2.2f), Hex("#6C757D")));  // the wall that starts shown
  // The wall that starts hidden is not drawn: paper (or the area's faint fill) shows.
  EXPECT_FALSE(Near(at(-1.2f, -2.6f), Hex("#6C757D"), 0.2f));
}

TEST_F(PrefabTest, ATakenKeyFadesOutWhileAKeyThatSendsItsDoorsBackStays) {
  Load(Json::array(
      {Place("Door", -3, 0), Place("Key", 0, 0, {{"name", "Taken"}}),
       Place("Key", 3, 0,
             {{"name", "Plate"},
              {"components", {{{"type", "KeyOfDoor"}, {"isRevertDoorStateWhenLeft", true}}}}}),
       Place("Ball", 0, 0.9f), Place("Ball", 3, 0.9f, {{"name", "Ball2"}})}));
  auto alpha = [&](const std::string& path) { return Get<engine::SpriteRenderer>(path)->color.a; };
  // A baseline before the ball, dropped from 0.9 above, reaches the key.
  Step(3);
  EXPECT_FLOAT_EQ(alpha("Taken"), 1);
  ASSERT_TRUE(StepUntil([&] { return alpha("Taken") < 1; }, 60));
  Step(5);
  EXPECT_GT(alpha("Taken"), 0.05f);  // fading, not gone at once
  Step(30);
  EXPECT_FLOAT_EQ(alpha("Taken"), 0);
  EXPECT_FLOAT_EQ(alpha("Taken/Glow"), 0);
  // Ball2 fell from the same height onto the same prefab, so it has met this key too; only the
  // revert flag explains why the key is still opaque.
  EXPECT_FLOAT_EQ(alpha("Plate"), 1);
  EXPECT_FLOAT_EQ(alpha("Plate/Glow"), 1);
}

TEST_F(PrefabTest, TheGoalGlowsExactlyWhereABallCounts) {
  GameManager::playingLevel = 4;
  // Weightless balls held in place around the cup: each counts if and only if it meets
  // the glow. One rests where a ball lies on the cup's rim.
  struct Spot {
    const char* name;
    engine::Vector2 at;
  };
  // The two middle heights bracket a glow whose top is at y = 0.155: with a radius of 0.3, a
  // centre 0.29 above it still touches and one 0.32 above it does not.
  const Spot spots[] = {{"in the cup", {0, -0.1f}},
                        {"just touching from above", {0.2f, 0.155f + 0.29f}},
                        {"just above", {-0.2f, 0.155f + 0.32f}},
                        {"on the rim", {0.62f, 0.77f}},
                        {"beside the cup", {0.75f, -0.1f}}};
  // A goal of 99 is far more than the five balls here can score, so counting some of them does not
  // reach it.
  Json objects =
      Json::array({Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}, {"levelGoal", 99}}})),
                   Place("Goal", 0, 0)});
  for (const Spot& s : spots) objects.push_back(Ball(s.name, s.at.x, s.at.y, "Ball", 0));
  Load(objects);
  Step(3);
  engine::SceneObject* glow = Find("Goal/Glow");
  ASSERT_NE(glow, nullptr);
  auto* sprite = glow->GetComponent<engine::SpriteRenderer>();
  // Half the sprite's size serves as the glow's reach, which holds only while the glow is centred
  // on its pivot, unrotated and unscaled.
  engine::Vector2 centre = glow->transform()->position().xy(), half = sprite->size * 0.5f;
  for (const Spot& s : spots) {
    // The nearest point of the glow's rectangle to the ball's centre.
    engine::Vector2 d = s.at - centre;
    engine::Vector2 near{std::clamp(d.x, -half.x, half.x), std::clamp(d.y, -half.y, half.y)};
    // d and near are both relative to the glow's centre. A ball centred inside the rectangle is
    // its own nearest point, so the distance is 0 and it counts.
    bool inGlow = engine::Vector2::Distance(d, near) < 0.3f;
    // A counted ball is removed from the scene, so a failed lookup means it scored. The equality
    // fails both for a ball that scores outside the glow and for one that touches it without
    // scoring.
    EXPECT_EQ(Find(s.name) == nullptr, inGlow) << s.name;
  }
  // The loop would also pass if the glow and the goal both reached up to the rim; this fixes that
  // a ball lying there stays.
  EXPECT_EQ(Find("on the rim") != nullptr, true);
}

TEST_F(PrefabTest, EachGateColourCarriesItsOwnSymbolOnBothGates) {
  std::set<std::string> symbols;
  for (const char* colour : {"Orange", "Cyan", "Pink"}) {
    std::string in = std::string("InGate") + colour, out = std::string("OutGate") + colour;
    // Each colour is its own scene, loaded in turn into the same harness. The explicit names make
    // the "/Symbol" paths below resolve.
    Load(Json::array({Place(in, 0, 0, {{"name", in}}), Place(out, 3, 0, {{"name", out}})}), colour);
    auto* inSymbol = Get<engine::SpriteRenderer>(in + "/Symbol");
    auto* outSymbol = Get<engine::SpriteRenderer>(out + "/Symbol");
    ASSERT_TRUE(inSymbol && outSymbol) << colour;
    ASSERT_TRUE(inSymbol->sprite && outSymbol->sprite) << colour;
    EXPECT_EQ(inSymbol->sprite->name, outSymbol->sprite->name) << colour;
    symbols.insert(inSymbol->sprite->name);
  }
  // A set drops duplicates, so two colours sharing a symbol would leave fewer than three.
  EXPECT_EQ(symbols.size(), 3u);
}
