// Movers and rotators drive their own kinematic bodies: limits, reversal, start delay,
// the switch flags.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "game/level/rotatable_stuff.hpp"
#include "game/level/straight_move.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;
using engine::Rigidbody2D;
using engine::Vector2;

namespace {

Json Mover(const std::string& name, float x, float y, Json fields) {
  fields["type"] = "straightMove";
  return Node(name, x, y,
              Json::array({{{"type", "Rigidbody2D"}, {"bodyType", "KINEMATIC"}},
                           {{"type", "BoxCollider2D"}, {"size", {1, 0.25}}},
                           fields}));
}

Json Spinner(const std::string& name, float x, const std::string& type, Json fields) {
  fields["type"] = type;
  return Node(name, x, 0,
              Json::array({{{"type", "Rigidbody2D"}, {"bodyType", "KINEMATIC"}},
                           {{"type", "BoxCollider2D"}, {"size", {2, 0.25}}},
                           fields}));
}

// Records a body's x velocity after the movers' check of every physics step.
class StepProbe : public engine::Component {
  SCRIBBALL_TYPE(StepProbe)

 public:
  static void Describe(engine::TypeBuilder<StepProbe>&) {}
  Rigidbody2D* body = nullptr;
  std::vector<float> velocities;
  void FixedUpdate() override {
    if (body) velocities.push_back(body->velocity().x);
  }
};

class ObstacleTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    engine::RegisterType<StepProbe>();
  }
  engine::Vector3 pos(const std::string& name) { return Find(name)->transform()->position(); }
};

}  // namespace

TEST_F(ObstacleTest, MoverShuttlesBetweenItsLimits) {
  // Horizontal: the right edge (0.5 from the pivot) stays short of start + 1.5, the left
  // edge short of start - 1.
  Load(Json::array({Mover("Mover", 2, 0,
                          {{"canMove", true},
                           {"moveSpeed", 2},
                           {"moveDirection", {5, 0}},
                           {"maxAmplitude", 1.5},
                           {"minAmplitude", -1},
                           {"size", {0.5, 0.125, 0.5, 0.125}}})}));
  auto* mover = Get<straightMove>("Mover");
  EXPECT_EQ(mover->moveDirection, (Vector2{1, 0}));  // normalised when created
  EXPECT_FLOAT_EQ(mover->max, 3);
  EXPECT_FLOAT_EQ(mover->min, 1.5f);
  float lo = 100, hi = -100;
  int reversals = 0;
  float lastVx = 0;
  for (int i = 0; i < 240; ++i) {
    Step();
    float x = pos("Mover").x;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
    float vx = Get<Rigidbody2D>("Mover")->velocity().x;
    if (lastVx != 0 && vx != 0 && (vx > 0) != (lastVx > 0)) ++reversals;
    if (vx != 0) lastVx = vx;
    EXPECT_NEAR(std::abs(vx), 2, 1e-4);
    EXPECT_NEAR(pos("Mover").y, 0, 1e-5);
  }
  // Reversal happens on the first step at or beyond a limit: less than one step over.
  EXPECT_GT(hi, 3 - 0.01f);
  EXPECT_LT(hi, 3 + 0.041f);
  EXPECT_LT(lo, 1.5f + 0.01f);
  EXPECT_GT(lo, 1.5f - 0.041f);
  // 4 s at 2 units/s over a 1.5-unit track: about five trips.
  EXPECT_GE(reversals, 4);
  EXPECT_LE(reversals, 6);
}

TEST_F(ObstacleTest, DiagonalMoverUsesTheVerticalLimits) {
  Load(Json::array({Mover(
      "Mover", 0, 0,
      {{"canMove", true}, {"moveDirection", {1, 1}}, {"maxAmplitude", 1}, {"minAmplitude", -1}})}));
  auto* mover = Get<straightMove>("Mover");
  EXPECT_FLOAT_EQ(mover->max, 1);
  EXPECT_FLOAT_EQ(mover->min, -1);
  float hi = -100;
  for (int i = 0; i < 180; ++i) {
    Step();
    hi = std::max(hi, pos("Mover").y);
  }
  EXPECT_LT(hi, 1 + 0.03f);
  EXPECT_GT(hi, 1 - 0.01f);
  // It moves diagonally: x follows y.
  EXPECT_NEAR(pos("Mover").x, pos("Mover").y, 1e-3);
}

TEST_F(ObstacleTest, MoverThatMayNotMoveOrHasNoDirectionStaysPut) {
  Load(Json::array(
      {Mover("Off", 0, 0, {{"moveSpeed", 3}, {"moveDirection", {1, 0}}, {"maxAmplitude", 2}}),
       Mover("Still", 4, 0, {{"canMove", true}, {"moveSpeed", 3}})}));
  Step(120);
  EXPECT_FALSE(Get<straightMove>("Off")->hasStarted);
  EXPECT_EQ(pos("Off").x, 0);
  EXPECT_TRUE(Get<straightMove>("Still")->hasStarted);  // horizontal axis, zero velocity
  EXPECT_EQ(Get<Rigidbody2D>("Still")->velocity(), (Vector2{0, 0}));
  EXPECT_EQ(pos("Still").x, 4);
}

TEST_F(ObstacleTest, MoverWaitsOutItsDelayThenStartsAtFullSpeed) {
  Load(Json::array({Mover("Mover", 0, 0,
                          {{"canMove", true},
                           {"delayStartTime", 2},
                           {"moveDirection", {0, -1}},
                           {"moveSpeed", 1.5},
                           {"maxAmplitude", 5},
                           {"minAmplitude", -5}})}));
  Step(118);  // just under two seconds
  EXPECT_FALSE(Get<straightMove>("Mover")->hasStarted);
  EXPECT_EQ(pos("Mover").y, 0);
  Step(4);
  EXPECT_TRUE(Get<straightMove>("Mover")->hasStarted);
  EXPECT_NEAR(Get<Rigidbody2D>("Mover")->velocity().y, -1.5f, 1e-5);
  Step(30);
  EXPECT_LT(pos("Mover").y, -0.6f);
}

TEST_F(ObstacleTest, PushedBeyondALimitTheMoverReversesEveryStep) {
  Load(Json::array({Mover("Mover", 0, 0,
                          {{"canMove", true},
                           {"moveDirection", {1, 0}},
                           {"maxAmplitude", 1},
                           {"minAmplitude", -1}}),
                    Node("Probe", 0, 0, Json::array({{{"type", "StepProbe"}}}))}));
  Step(2);
  auto* probe = Get<StepProbe>("Probe");
  probe->body = Get<Rigidbody2D>("Mover");
  Find("Mover")->transform()->SetPosition({3, 0});
  Step(12);
  ASSERT_GE(probe->velocities.size(), 6u);
  for (size_t i = 1; i < probe->velocities.size(); ++i)
    EXPECT_EQ(probe->velocities[i], -probe->velocities[i - 1]) << i;
  EXPECT_GT(pos("Mover").x, 2.9f);  // jittering where it was put
}

TEST_F(ObstacleTest, RotatorsSpinAsTheirFlagsAndDelaysSay) {
  Load(Json::array(
      {Spinner("Spinner", 0, "RotateStuff", {{"rotationSpeed", 90}}),
       Spinner("Off", 4, "RotatableStuff", {{"rotationSpeed", 90}}),
       Spinner("Late", 8, "RotatableStuff",
               {{"rotationSpeed", -45}, {"canRotate", true}, {"delayStartTime", 1}}),
       Spinner("Now", 12, "RotatableStuff", {{"rotationSpeed", 30}, {"canRotate", true}})}));
  auto spin = [&](const std::string& n) { return Get<Rigidbody2D>(n)->angularVelocity(); };
  auto angle = [&](const std::string& n) { return Find(n)->transform()->rotation(); };
  Step();
  EXPECT_NEAR(spin("Spinner"), 90, 1e-3);  // from its first frame
  EXPECT_EQ(spin("Late"), 0);
  Step(53);                            // 0.9 s
  EXPECT_NEAR(spin("Now"), 30, 1e-3);  // no delay: from the routine's first resume
  EXPECT_EQ(spin("Late"), 0);
  EXPECT_EQ(angle("Late"), 0);
  Step(66);  // 2 s in all
  EXPECT_NEAR(spin("Late"), -45, 1e-3);
  EXPECT_NEAR(angle("Spinner"), 180, 3);
  EXPECT_NEAR(angle("Late"), -45, 3);
  EXPECT_EQ(spin("Off"), 0);
  EXPECT_EQ(angle("Off"), 0);
}

TEST_F(ObstacleTest, AMoverCarriesTheBallAndASpinnerPushesIt) {
  // An elevator with a ball resting on it; a spinning bar with a weightless ball beside
  // the end that turns up into it.
  Json weightless = Ball("Nudged", 0.8f, 0.5f, "Ball", 0);
  weightless["transform"]["position"] = {10.8, 0.5};
  Load(Json::array({Mover("Lift", 0, -1,
                          {{"canMove", true},
                           {"moveSpeed", 1},
                           {"moveDirection", {0, 1}},
                           {"maxAmplitude", 3},
                           {"minAmplitude", -1}}),
                    Ball("Ball", 0, -0.55f),
                    Spinner("Spinner", 10, "RotateStuff", {{"rotationSpeed", 90}}), weightless}));
  Step(2);
  float liftStart = pos("Lift").y, ballStart = pos("Ball").y;
  Step(90);  // 1.5 s: the lift rose 1.5
  EXPECT_NEAR(pos("Lift").y - liftStart, 1.5f, 0.05f);
  EXPECT_NEAR(pos("Ball").y - ballStart, 1.5f, 0.06f);  // on it all the way up
  EXPECT_NEAR(pos("Ball").x, 0, 0.05f);
  // The bar's end came up under the weightless ball and threw it off.
  engine::Vector3 nudged = pos("Nudged");
  EXPECT_GT(Vector2::Distance(nudged.xy(), {10.8f, 0.5f}), 0.5f);
  EXPECT_GT(Get<Rigidbody2D>("Nudged")->velocity().Magnitude(), 0.3f);
}
