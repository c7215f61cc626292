// Balls, the goal and gravity: switches raise the gravity change, the controller owns the
// world's gravity vector, the ball shows the kind of the last switch, the goal counts
// balls and finishes the level once.
#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/level/ball_controller.hpp"
#include "game/level/gravity_controller.hpp"
#include "game/level/invert_type.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;
using engine::Color;
using engine::Physics2D;
using engine::Vector2;

namespace {

// The tests compare gravity with these exactly, without a tolerance; turning gravity over changes
// only the sign of y.
const Vector2 kDown{0, -9.81f};
const Vector2 kUp{0, 9.81f};

Json Controller(const char* setting) {
  return Node("Gravity", 0, 0,
              Json::array({{{"type", "GravityController"}, {"settingGravityDirection", setting}}}));
}

Json Switch(const std::string& name, float x, float y, const char* kind) {
  return Box(name, x, y, 1, 0.4f, true,
             Json::array({{{"type", "InvertGravityTrigger"}, {"invertType", kind}}}));
}

// Returns a value, so it cannot use ASSERT_TRUE, which needs a void function. A bad string marks
// the test as failed and the helper still returns c.
Color Hex(const char* text) {
  Color c;
  EXPECT_TRUE(Color::FromHex(text, c));
  return c;
}

class GravityTest : public LevelTest {};
class GoalTest : public FinishWatchingTest {};

}  // namespace

TEST_F(GravityTest, UpAtStartNegatesTheVectorBeforeAnySwitch) {
  Load(Json::array({Controller("UP"), Ball("Ball", 0, 0)}));
  EXPECT_EQ(Physics2D::gravity(), kUp);
  auto* c = Get<GravityController>("Gravity");
  EXPECT_EQ(c->Gravity(), GravityDirection::UP);
  // originalDirection keeps the vector from before the negation, so it reads down while the
  // world's gravity is already up.
  EXPECT_EQ(c->originalDirection, kDown);
  Step(30);
  EXPECT_GT(Find("Ball")->transform()->position().y, 0.5f);  // the ball falls upward
}

// Raises the event directly, with no ball or switch object. In the last case ONLY_UP turns DOWN to
// UP, then INVERT turns it back to DOWN.
TEST_F(GravityTest, ChangesFollowTheSwitchKind) {
  struct Case {
    const char* start;
    std::vector<InvertType> switches;
    GravityDirection expected;
  };
  const std::vector<Case> cases = {
      {"UP", {InvertType::ONLY_UP}, GravityDirection::UP},  // already up: unchanged
      {"DOWN", {InvertType::ONLY_UP}, GravityDirection::UP},
      {"UP", {InvertType::ONLY_DOWN}, GravityDirection::DOWN},
      {"DOWN", {InvertType::INVERT}, GravityDirection::UP},
      {"DOWN", {InvertType::INVERT, InvertType::INVERT}, GravityDirection::DOWN},
      {"UP", {InvertType::INVERT, InvertType::INVERT}, GravityDirection::UP},
      {"DOWN", {InvertType::ONLY_UP, InvertType::INVERT}, GravityDirection::DOWN},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Load(Json::array({Controller(cases[i].start)}), "Case" + std::to_string(i));
    for (InvertType t : cases[i].switches) EventManager::ChangeGravity(static_cast<int>(t));
    EXPECT_EQ(Get<GravityController>("Gravity")->Gravity(), cases[i].expected);
    // The controller's direction and the world's vector are separate state, so both are checked;
    // they must agree after each sequence.
    EXPECT_EQ(Physics2D::gravity(), cases[i].expected == GravityDirection::UP ? kUp : kDown);
  }
}

TEST_F(GravityTest, BallThroughSwitchFlipsGravityAndTakesTheColourOfTheKind) {
  // The tint is the switch kind's entry, not the resulting direction.
  struct Case {
    const char* kind;
    const char* start;
    const char* colour;
    Vector2 gravityAfter;
  };
  // The rows separate tint from direction: ONLY_DOWN recolours the ball although gravity stays
  // down, and INVERT gives one colour whether gravity ends up or down.
  const std::vector<Case> cases = {{"ONLY_DOWN", "DOWN", "#3D8BFD", kDown},
                                   {"ONLY_UP", "DOWN", "#A855F7", kUp},
                                   {"INVERT", "DOWN", "#14B8A6", kUp},
                                   {"INVERT", "UP", "#14B8A6", kDown}};
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].kind);
    // An up-start level has the ball below the switch so that it rises into it.
    float ballY = std::string(cases[i].start) == "UP" ? -1.5f : 1.5f;
    Load(Json::array({Controller(cases[i].start), Switch("Switch", 0, 0, cases[i].kind),
                      Ball("Ball", 0, ballY)}),
         "Case" + std::to_string(i));
    auto* sprite = Get<engine::SpriteRenderer>("Ball");
    Color before = sprite->color;
    // Stops at the first frame with a new colour. Waiting longer could let the ball come back
    // through an INVERT switch and flip gravity again before it is read.
    ASSERT_TRUE(StepUntil([&] { return !(sprite->color == before); }, 120));
    EXPECT_EQ(sprite->color, Hex(cases[i].colour));
    EXPECT_EQ(Physics2D::gravity(), cases[i].gravityAfter);
  }
}

TEST_F(GravityTest, EnteringAnInvertSwitchAgainFlipsAgain) {
  Load(Json::array({Controller("DOWN"), Switch("Switch", 0, 0, "INVERT"), Ball("Ball", 0, 1.5f)}));
  // The ball is still moving down when gravity turns, so it has to slow, stop and come back. That
  // is why the second wait allows 240 frames instead of 120.
  ASSERT_TRUE(StepUntil([] { return Physics2D::gravity() == kUp; }, 120));
  // Turned up, the ball rises back through the switch and turns gravity down again.
  ASSERT_TRUE(StepUntil([] { return Physics2D::gravity() == kDown; }, 240));
}

TEST_F(GravityTest, AColourOutsideTheBallsListLeavesItsColour) {
  Load(Json::array({Ball("Ball", 0, 0)}));
  auto* ball = Get<BallController>("Ball");
  // Only index 0 is left, so kind 2 lies past the end and -1 before the start. Both must be
  // ignored rather than used as an index.
  ball->gravityColors.resize(1);
  Color before = Get<engine::SpriteRenderer>("Ball")->color;
  EventManager::ChangeGravity(2);
  EventManager::ChangeGravity(-1);
  EXPECT_EQ(Get<engine::SpriteRenderer>("Ball")->color, before);
}

TEST_F(GravityTest, LeavingTheLevelPutsTheVectorBack) {
  // Plain has no controller, so the downward vector seen there must have been put back when the
  // Upside level was left.
  Write("Plain", Json::array({Ball("Ball", 0, 0)}));
  Load(Json::array({Controller("UP")}), "Upside");
  ASSERT_EQ(Physics2D::gravity(), kUp);
  (*h)->LoadScene("Plain");
  Step();
  EXPECT_EQ(Physics2D::gravity(), kDown);
  // A reload of the upside-down level starts upside down again, not the right way up.
  (*h)->LoadScene("Upside");
  Step();
  EXPECT_EQ(Physics2D::gravity(), kUp);
  // Had the vector stayed up, the reloaded controller would have taken up as its original and
  // negated it to down.
  EXPECT_EQ(Get<GravityController>("Gravity")->originalDirection, kDown);
}

TEST_F(GravityTest, LeavingAfterSwitchesPutsTheVectorBack) {
  Write("Plain", Json::array({Ball("Ball", 0, 0)}));
  Load(Json::array({Controller("DOWN")}), "Level");
  EventManager::ChangeGravity(static_cast<int>(InvertType::INVERT));
  // Here play, not the start setting, turned gravity up. Reloading the same level must not carry
  // that over.
  ASSERT_EQ(Physics2D::gravity(), kUp);
  (*h)->LoadScene("Level");
  Step();
  EXPECT_EQ(Physics2D::gravity(), kDown);
  EXPECT_EQ(Get<GravityController>("Gravity")->Gravity(), GravityDirection::DOWN);
}

TEST_F(GoalTest, TwoBallsFinishTheLevelWhenTheSecondArrives) {
  // The number reported on finishing comes from here, hence the 7 expected in finished at the end.
  GameManager::playingLevel = 7;
  // The balls start 3 units apart in height so that they arrive separately and the count of 1
  // between them can be observed.
  Load(Json::array({Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}, {"levelGoal", 2}}})),
                    Box("Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
                    Ball("First", 0, 0), Ball("Second", 0, 3)}));
  Step();  // TargetScore sets the count on its first frame
  EXPECT_EQ(TargetScore::countdownGoal, 2);
  // The ball is looked up by name each time because it is destroyed on arrival; a pointer kept
  // from before would dangle.
  ASSERT_TRUE(StepUntil([&] { return Find("First") == nullptr; }, 120));
  EXPECT_NE(Find("Second"), nullptr);
  EXPECT_EQ(TargetScore::countdownGoal, 1);
  EXPECT_TRUE(finished.empty());
  ASSERT_TRUE(StepUntil([&] { return Find("Second") == nullptr; }, 120));
  EXPECT_EQ(TargetScore::countdownGoal, 0);
  EXPECT_EQ(finished, std::vector<int>{7});
}

// A and B fall into Goal and C into Goal2, with a goal count of 1. Whichever arrives first
// finishes the level; the other two still disappear but must not report a second finish, even
// through a different goal object.
TEST_F(GoalTest, MoreBallsThanTheGoalFinishOnlyOnce) {
  Load(Json::array({Node("GameManager", 0, 0, Json::array({{{"type", "GameManager"}}})),
                    Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}, {"levelGoal", 1}}})),
                    Box("Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
                    Box("Goal2", 4, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
                    Ball("A", 0, 0), Ball("B", 0, 2), Ball("C", 4, 0)}));
  ASSERT_TRUE(StepUntil([&] { return !Find("A") && !Find("B") && !Find("C"); }, 240));
  EXPECT_EQ(finished, std::vector<int>{1});
  // The fallback is 0, so a completion that was never stored would fail here.
  EXPECT_EQ(engine::Settings::GetInt(GameManager::CompletedKey(PlayMode::CLASSIC, 1), 0), 1);
  // The next time the level is played it can be finished again.
  Load(Json::array({Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}}})),
                    Box("Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
                    Ball("A", 0, 0)}),
       "Again");
  ASSERT_TRUE(StepUntil([&] { return !Find("A"); }, 120));
  // The list keeps the finish from the first scene, so the second adds to it. This scene leaves
  // out levelGoal, and one ball is enough.
  EXPECT_EQ(finished, (std::vector<int>{1, 1}));
}

TEST_F(GoalTest, TagsCompareExactly) {
  Load(Json::array({Controller("DOWN"),
                    Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}}})),
                    Switch("Switch", 0, 0, "INVERT"),
                    Box("Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
                    Ball("Imposter", 0, 1.5f, "ball"), Ball("Shouty", 0.2f, 2.5f, "BALL")}));
  // A fixed number of frames, since the expected result is that nothing reacts and there is no
  // change to wait for.
  Step(90);  // both fall through the switch and the goal
  // Well below the goal at -2: the ball passed both triggers without being turned back or removed.
  EXPECT_LT(Find("Imposter")->transform()->position().y, -3);
  EXPECT_NE(Find("Shouty"), nullptr);
  EXPECT_EQ(Physics2D::gravity(), kDown);
  EXPECT_EQ(TargetScore::countdownGoal, 1);
  EXPECT_TRUE(finished.empty());
}

// Both goals cover the same area, so one ball touches them together. With levelGoal 2, counting it
// twice would reach 0 and finish the level.
TEST_F(GoalTest, BallEnteringTwoGoalsAtOnceCountsOnce) {
  Load(Json::array(
      {Node("Score", 0, 0, Json::array({{{"type", "TargetScore"}, {"levelGoal", 2}}})),
       Box("Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
       Box("Overlapping Goal", 0, -2, 2, 0.5f, true, Json::array({{{"type", "CheckForBall"}}})),
       Ball("Ball", 0, 0)}));
  ASSERT_TRUE(StepUntil([&] { return !Find("Ball"); }, 120));
  // Gives a late second count a few frames to show before the total is checked.
  Step(5);
  EXPECT_EQ(TargetScore::countdownGoal, 1);
  EXPECT_TRUE(finished.empty());
}
