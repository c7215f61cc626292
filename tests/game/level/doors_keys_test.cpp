// Doors and keys: the start rotation of each door type, the scale steps at the bounds,
// keys that set, revert and freeze doors, a door whose collider really opens, and the
// guide that shows where a folded door will grow.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/line_renderer.hpp"
#include "game/level/door.hpp"
#include "game/level/door_guide.hpp"
#include "game/level/key_of_door.hpp"
#include "tests/game/level/level_scene.hpp"

using namespace game;
using namespace level_tests;

namespace {

// A door as the prefab builds it: the hinge at the pivot, a solid bar of length 1 along
// local +x, long `length` through the x scale.
Json DoorNode(const std::string& name, float x, float y, Json fields, float length = 1,
              float rotation = 0) {
  fields["type"] = "Door";
  Json node =
      Node(name, x, y,
           Json::array(
               {fields, {{"type", "BoxCollider2D"}, {"offset", {0.5, 0}}, {"size", {1, 0.25}}}}));
  node["transform"]["scale"] = {length, 1, 1};
  node["transform"]["rotation"] = rotation;
  return node;
}

Json Key(const std::string& name, float x, float y, bool trigger, Json doors, Json goals,
         bool revert) {
  Json key = {{"type", "KeyOfDoor"},
              {"doors", std::move(doors)},
              {"doorGoalStates", std::move(goals)},
              {"isRevertDoorStateWhenLeft", revert}};
  return Node(name, x, y,
              Json::array({{{"type", "SpriteRenderer"}},
                           {{"type", "CircleCollider2D"}, {"radius", 0.3}, {"isTrigger", trigger}},
                           key}));
}

class DoorTest : public LevelTest {
 protected:
  Door* door(const std::string& name = "Door") { return Get<Door>(name); }
  float scaleX(const std::string& name = "Door") { return Find(name)->transform()->localScale.x; }
};

}  // namespace

TEST_F(DoorTest, TypeSetsTheRotationUnlessNormal) {
  struct Case {
    Json fields;
    float sceneRotation;
    float expected;
  };
  const std::vector<Case> cases = {
      {{{"doorType", "LET_TO_RIGHT"}}, 45, 0},
      {{{"doorType", "RIGHT_TO_LEFT"}}, 45, 180},
      {{{"doorType", "UP_TO_DOWN"}}, 45, 270},
      {{{"doorType", "DOWN_TO_UP"}}, 45, 90},
      {{{"doorType", 7}}, 45, 0},  // not a door type: the identity rotation
      {{{"doorType", "UP_TO_DOWN"}, {"isNormalDoor", true}}, 45, 45},
  };
  Json objects = Json::array();
  for (size_t i = 0; i < cases.size(); ++i) {
    Json fields = cases[i].fields;
    fields["doorState"] = "STOP";
    objects.push_back(
        DoorNode("Door" + std::to_string(i), 0, 0, fields, 1, cases[i].sceneRotation));
  }
  Load(objects);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    float r = std::fmod(Find("Door" + std::to_string(i))->transform()->rotation() + 360.0f, 360.0f);
    EXPECT_NEAR(r, cases[i].expected, 1e-3);
  }
}

TEST_F(DoorTest, StepsByTheFixedStepPerFrameAndStopsJustBeyondItsBound) {
  struct Case {
    const char* state;
    float startScale;
    float afterOneFrame;
    float settled;
  };
  // speed 2 x fixed step 0.02: 0.04 per rendered frame; the bound test comes first.
  const std::vector<Case> cases = {
      {"CLOSING", 1.0f, 1.04f, 1.04f},     // at closeScale exactly: one more step
      {"CLOSING", 0.98f, 1.02f, 1.02f},    // the first value above closeScale
      {"CLOSING", 1.5f, 1.5f, 1.5f},       // already beyond: does not move
      {"OPENING", -0.5f, -0.5f, -0.5f},    // already open
      {"OPENING", 0.02f, -0.02f, -0.02f},  // the first value below openScale
      {"STOP", 0.5f, 0.5f, 0.5f},
  };
  Json objects = Json::array();
  for (size_t i = 0; i < cases.size(); ++i)
    objects.push_back(DoorNode("Door" + std::to_string(i), 3.0f * i, 0,
                               {{"doorState", cases[i].state}}, cases[i].startScale));
  Load(objects);
  Step();
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_NEAR(scaleX("Door" + std::to_string(i)), cases[i].afterOneFrame, 1e-5) << i;
  Step(40);
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_NEAR(scaleX("Door" + std::to_string(i)), cases[i].settled, 1e-5) << i;
}

TEST_F(DoorTest, OpeningFromClosedEndsJustBelowOpenScaleWhateverTheFrameRate) {
  Load(Json::array({DoorNode("Door", 0, 0, {{"doorState", "OPENING"}})}));
  h->Step(10, 1.0f / 30);  // slower frames: the same step per frame
  EXPECT_NEAR(scaleX(), 0.6f, 1e-4);
  Step(30);
  EXPECT_LT(scaleX(), 0);
  EXPECT_GT(scaleX(), -0.04f - 1e-4);
  EXPECT_EQ(door()->doorState, DoorState::OPENING);
}

TEST_F(DoorTest, ClosedDoorHoldsTheBallAndOpenedDoorLetsItThrough) {
  Load(Json::array({DoorNode("Door", -1, 0, {{"doorState", "STOP"}}, 2), Ball("Ball", 0, 1)}));
  Step(60);
  float resting = Find("Ball")->transform()->position().y;
  EXPECT_NEAR(resting, 0.125f + 0.3f, 0.03f);
  door()->ChangeDoorState(DoorState::OPENING);
  Step(120);
  EXPECT_LT(Find("Ball")->transform()->position().y, -3);
  // Closing grows it back out of the hinge, solid again.
  door()->ChangeDoorState(DoorState::CLOSING);
  Step(60);
  EXPECT_GT(scaleX(), 1);
  EXPECT_EQ(door()->doorState, DoorState::CLOSING);
}

// The guide runs from the hinge along the door as it stands after its type has turned it,
// as long as the closed door, whatever the door's scale now.
TEST_F(DoorTest, GuideShowsWhereTheFoldedDoorWillReach) {
  struct Case {
    Json fields;
    float rotation;
    float endX, endY;  // from the hinge
  };
  const std::vector<Case> cases = {
      {{{"isNormalDoor", true}, {"closeScale", 3}},
       -20,
       3 * std::cos(0.349066f),
       -3 * std::sin(0.349066f)},
      {{{"doorType", "UP_TO_DOWN"}, {"closeScale", 2}}, 45, 0, -2},
  };
  Json objects = Json::array();
  for (size_t i = 0; i < cases.size(); ++i) {
    Json fields = cases[i].fields;
    fields["doorState"] = "STOP";
    Json node = DoorNode("Door" + std::to_string(i), 1.0f + i, 2, fields, 0.05f, cases[i].rotation);
    node["components"].push_back({{"type", "LineRenderer"}});
    node["components"].push_back({{"type", "DoorGuide"}});
    objects.push_back(node);
  }
  Load(objects);
  Step();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    auto* line = Get<engine::LineRenderer>("Door" + std::to_string(i));
    ASSERT_TRUE(line);
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_TRUE(line->useWorldSpace);
    const float x = 1.0f + i, y = 2;
    EXPECT_NEAR(line->GetPosition(0).x, x, 1e-4);
    EXPECT_NEAR(line->GetPosition(0).y, y, 1e-4);
    EXPECT_NEAR(line->GetPosition(1).x, x + cases[i].endX, 1e-4);
    EXPECT_NEAR(line->GetPosition(1).y, y + cases[i].endY, 1e-4);
  }
}

TEST_F(DoorTest, TriggerKeySetsEveryDoorAndRevertsOnLeaveOnlyWithTheFlag) {
  struct Case {
    bool revert;
    const char* goal;
    DoorState inside;
    DoorState after;
  };
  const std::vector<Case> cases = {
      {true, "OPENING", DoorState::OPENING, DoorState::CLOSING},
      {false, "OPENING", DoorState::OPENING, DoorState::OPENING},
      {true, "CLOSING", DoorState::CLOSING, DoorState::OPENING},
      {true, "STOP", DoorState::STOP, DoorState::CLOSING},  // STOP reverts to closing
      {false, "STOP", DoorState::STOP, DoorState::STOP},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    Load(Json::array({DoorNode("DoorA", 5, 0, {{"doorState", "STOP"}}),
                      DoorNode("DoorB", 8, 0, {{"doorState", "STOP"}}),
                      Key("Key", 0, 0, true, {"DoorA", "DoorB"}, {cases[i].goal, cases[i].goal},
                          cases[i].revert),
                      Ball("Ball", 0, 1.5f)}),
         "Case" + std::to_string(i));
    // The ball falls through the key: in it for a few frames, then out below.
    ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().y < 0.2f; }, 120));
    EXPECT_EQ(door("DoorA")->doorState, cases[i].inside);
    EXPECT_EQ(door("DoorB")->doorState, cases[i].inside);
    ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().y < -1.5f; }, 120));
    EXPECT_EQ(door("DoorA")->doorState, cases[i].after);
    EXPECT_EQ(door("DoorB")->doorState, cases[i].after);
  }
}

TEST_F(DoorTest, SolidKeySetsOnContactAndNeverReverts) {
  Load(Json::array({DoorNode("Door", 5, 0, {{"doorState", "STOP"}}),
                    Key("Key", 0, 0, false, {"Door"}, {"OPENING"}, true), Ball("Ball", 0, 1.5f)}));
  ASSERT_TRUE(StepUntil([&] { return door()->doorState == DoorState::OPENING; }, 120));
  Step(30);
  EXPECT_GT(Find("Ball")->transform()->position().y, 0.3f);  // resting on the solid key
  Find("Ball")->transform()->SetPosition({-5, 5});           // the contact ends
  Step(5);
  EXPECT_EQ(door()->doorState, DoorState::OPENING);
}

TEST_F(DoorTest, KeyIgnoresOtherTagsAndLastKeyTouchedWins) {
  Json opener = Key("Opener", 0, 0, true, {"Door"}, {"OPENING"}, false);
  Json closer = Key("Closer", 0, -2, true, {"Door"}, {"CLOSING"}, false);
  Load(Json::array({DoorNode("Door", 5, 0, {{"doorState", "STOP"}}), opener, closer,
                    Ball("Imposter", 0, 1.5f, "ball")}));
  Step(60);
  EXPECT_EQ(door()->doorState, DoorState::STOP);
  Load(Json::array({DoorNode("Door", 5, 0, {{"doorState", "STOP"}}), opener, closer,
                    Ball("Ball", 0, 1.5f)}),
       "Both");
  ASSERT_TRUE(StepUntil([&] { return door()->doorState == DoorState::OPENING; }, 120));
  ASSERT_TRUE(StepUntil([&] { return door()->doorState == DoorState::CLOSING; }, 120));
}

TEST_F(DoorTest, KeyWithFewerGoalsThanDoorsLeavesTheRestAlone) {
  Load(Json::array({DoorNode("DoorA", 5, 0, {{"doorState", "STOP"}}),
                    DoorNode("DoorB", 8, 0, {{"doorState", "STOP"}}),
                    Key("Key", 0, 0, true, {"DoorA", "DoorB"}, {"OPENING"}, true),
                    Ball("Ball", 0, 1.5f)}));
  ASSERT_TRUE(StepUntil([&] { return Find("Ball")->transform()->position().y < -1.5f; }, 120));
  EXPECT_EQ(door("DoorA")->doorState, DoorState::CLOSING);
  EXPECT_EQ(door("DoorB")->doorState, DoorState::STOP);
}

TEST_F(DoorTest, AStopKeyFreezesADoorThatIsMoving) {
  // The door opens slowly (0.02 a frame) while the ball falls into a key that stops it.
  Load(Json::array({DoorNode("Door", 5, 0, {{"doorState", "OPENING"}, {"speed", 1}}),
                    Key("Key", 0, 0, true, {"Door"}, {"STOP"}, false), Ball("Ball", 0, 1.5f)}));
  ASSERT_TRUE(StepUntil([&] { return door()->doorState == DoorState::STOP; }, 120));
  float frozen = scaleX();
  EXPECT_LT(frozen, 0.8f);  // it had been opening for a while
  EXPECT_GT(frozen, 0.2f);  // and was far from open
  Step(60);
  EXPECT_EQ(scaleX(), frozen);
}
