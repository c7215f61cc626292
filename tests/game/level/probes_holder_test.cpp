// The pointer probe and the ball holder: Mousey turns the drawing manager's flag off while
// its object touches something tagged "Outside" (by trigger or by collision) and on again
// when the contact ends; the holder keeps the level's balls still until the level starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "framework/utilities/zo_audio.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/level/area_checker.hpp"
#include "game/level/ball_holder.hpp"
#include "game/level/mousey.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;
using engine::RigidbodyType2D;
using engine::Vector3;

namespace {

// A weightless probe body with Mousey, solid or a trigger.
Json Probe(const std::string& name, float x, float y, bool trigger) {
  return Node(name, x, y,
              Json::array({{{"type", "Rigidbody2D"}, {"gravityScale", 0}},
                           {{"type", "CircleCollider2D"}, {"radius", 0.2}, {"isTrigger", trigger}},
                           {{"type", "Mousey"}}}));
}

class ProbeTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    DrawingManager::ResetForTests();
  }
  void TearDown() override {
    LevelTest::TearDown();
    DrawingManager::ResetForTests();
  }
  void MoveTo(const std::string& name, float x, float y) {
    Find(name)->transform()->SetPosition({x, y, 0});
    Step(2);
  }
};

}  // namespace

TEST_F(ProbeTest, MouseyClearsTheFlagWhileItTouchesAnOutsideObject) {
  Json outside = Box("Outside", 0, 0, 1, 1, true);
  outside["tag"] = "Outside";
  Json solidOutside = Box("Wall", 5, 0, 1, 1, false);
  solidOutside["tag"] = "Outside";
  Json other = Box("Other", -5, 0, 1, 1, true);  // untagged
  Load(Json::array(
      {outside, solidOutside, other, Probe("Pointer", 0, 3, true), Probe("Solid", 5, 3, false)}));
  Step();
  auto* mousey = Get<Mousey>("Pointer");
  EXPECT_TRUE(DrawingManager::canDraw);
  // By trigger: in, out; an untagged object changes nothing.
  MoveTo("Pointer", 0, 0);
  EXPECT_FALSE(DrawingManager::canDraw);
  EXPECT_FALSE(mousey->ShowMe);  // the copy follows a frame later, every frame
  MoveTo("Pointer", -5, 0);
  EXPECT_TRUE(DrawingManager::canDraw);
  EXPECT_TRUE(mousey->ShowMe);
  // By collision: the solid probe pushed against the solid "Outside" wall, then away.
  Get<engine::Rigidbody2D>("Solid")->SetVelocity({0, -3});
  ASSERT_TRUE(StepUntil([] { return !DrawingManager::canDraw; }, 120));
  Get<engine::Rigidbody2D>("Solid")->SetVelocity({0, 0});
  MoveTo("Solid", 5, 3);
  EXPECT_TRUE(DrawingManager::canDraw);
}

TEST_F(ProbeTest, TheHolderKeepsTheBallsStillUntilTheLevelStarts) {
  Json fixed = Ball("Fixed", 4, 2);
  fixed["components"][2]["bodyType"] = "KINEMATIC";
  Load(Json::array({Node("Level", 0, 0, Json::array({{{"type", "BallHolder"}}})),
                    Ball("Ball", 0, 2), Ball("Loose", 2, 2, "Untagged"), fixed}));
  Step(60);  // a second of count-in
  EXPECT_TRUE(Get<BallHolder>("Level")->holding());
  EXPECT_EQ(Find("Ball")->transform()->position(), (Vector3{0, 2, 0}));
  EXPECT_EQ(Get<engine::Rigidbody2D>("Ball")->bodyType(), RigidbodyType2D::KINEMATIC);
  EXPECT_LT(Find("Loose")->transform()->position().y, 0);  // not a ball: it fell
  EventManager::StartLevel();
  EXPECT_FALSE(Get<BallHolder>("Level")->holding());
  EXPECT_EQ(Get<engine::Rigidbody2D>("Ball")->bodyType(), RigidbodyType2D::DYNAMIC);
  EXPECT_EQ(Get<engine::Rigidbody2D>("Ball")->velocity(), (engine::Vector2{0, 0}));
  EXPECT_EQ(Get<engine::Rigidbody2D>("Fixed")->bodyType(), RigidbodyType2D::KINEMATIC);
  Step(30);
  EXPECT_LT(Find("Ball")->transform()->position().y, 1.0f);  // released, it falls
  EXPECT_EQ(Find("Fixed")->transform()->position(), (Vector3{4, 2, 0}));
}

// Held until the first finished stroke: the level start and a tap (a stroke too short to
// keep) leave the balls on their ledge; the release of a real stroke lets them go in the
// frame the stroke starts to fall.
TEST_F(ProbeTest, TheHolderCanKeepTheBallsUntilTheFirstFinishedStroke) {
  Json holder =
      Node("Level", 0, 0, Json::array({{{"type", "BallHolder"}, {"holdUntilFirstStroke", true}}}));
  Load(Json::array({{{"name", "Main Camera"},
                     {"tag", "MainCamera"},
                     {"components", Json::array({{{"type", "Camera"}}})}},
                    holder,
                    Ball("Ball", 0, 2),
                    {{"prefab", "MousePointer"}},
                    {{"prefab", "DrawingManager"}}}));
  Step();
  EventManager::StartLevel();
  Step(20 * 60);
  auto* ball = Get<engine::Rigidbody2D>("Ball");
  EXPECT_TRUE(Get<BallHolder>("Level")->holding());
  EXPECT_EQ(Find("Ball")->transform()->position(), (Vector3{0, 2, 0}));
  engine::ScriptedInput& pointer = *engine::Input::script();
  pointer.PressAt({-2, -2});
  pointer.Release();
  Step(4);
  EXPECT_EQ(ball->bodyType(), RigidbodyType2D::KINEMATIC);  // a tap keeps no stroke
  pointer.PressAt({-2, -2});
  pointer.Hold(3);
  pointer.DragTo({1, -2}, 20);
  Step(24);
  EXPECT_EQ(ball->bodyType(), RigidbodyType2D::KINEMATIC);  // still being drawn
  pointer.Release();
  Step();
  EXPECT_FALSE(Get<BallHolder>("Level")->holding());
  EXPECT_EQ(ball->bodyType(), RigidbodyType2D::DYNAMIC);
  Step(30);
  EXPECT_LT(Find("Ball")->transform()->position().y, 1.5f);
}

TEST_F(ProbeTest, APressOnANoDrawingAreaBlinksItsOutlineWithASoftSound) {
  Load(Json::array(
      {Json{{"name", "Main Camera"},
            {"tag", "MainCamera"},
            {"components", Json::array({{{"type", "Camera"}}})}},
       Json{
           {"prefab", "NoDrawingArea"}, {"name", "Area"}, {"transform", {{"position", {0, 2}}}}}}));
  framework::ZoAudio::instance()->Load({AreaChecker::kBlockedSound});
  auto played = [&] {
    int n = 0;
    for (const engine::AudioCall& c : engine::AudioSystem::Of(h->runtime()).headless()->calls())
      if (c.action != engine::AudioAction::STOP && c.clip == AreaChecker::kBlockedSound) ++n;
    return n;
  };
  auto alpha = [&] { return Get<engine::SpriteRenderer>("Area")->color.a; };
  auto& pointer = *engine::Input::script();
  pointer.PressAt({3, 2});  // beside it: nothing
  pointer.Release();
  Step(3);
  EXPECT_EQ(played(), 0);
  pointer.MoveTo({0.5f, 2}, 1);
  pointer.Idle(2);
  pointer.PressAt({0.5f, 2});
  pointer.Hold(2);
  Step(6);
  EXPECT_EQ(played(), 1);
  EXPECT_LT(alpha(), 0.9f);  // dimmed: the first blink
  float lowest = alpha();
  for (int i = 0; i < 30; ++i) {
    Step();
    lowest = std::min(lowest, alpha());
  }
  EXPECT_LT(lowest, 0.3f);
  EXPECT_FLOAT_EQ(alpha(), 1);  // back as it was
  pointer.Release();
  Step(2);
  EXPECT_EQ(played(), 1);  // the release says nothing
}
