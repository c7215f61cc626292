// The play state: the one GameManager across scene loads, progress keys per mode, the
// goal count, first-run defaults and the palette.
#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/color_data.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/static_data.hpp"
#include "game/state/target_score.hpp"
#include "tests/support/harness.hpp"

using namespace game;
using engine::Settings;
using testing_support::Harness;
using testing_support::ScratchAssets;

namespace {

// Both scenes are scratch JSON. Level has a COUNTDOWN manager and a goal of 2, while Classic has a
// manager with no playMode, which the duplicate test needs so that the two managers differ in
// mode.
class PlayStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager, the event subscriptions, the goal count and the play flags are class-wide, so
    // they outlive a test's Harness and would leak into the next test unless cleared here.
    EventManager::ResetForTests();
    GameManager::ResetForTests();
    TargetScore::ResetForTests();
    StaticData::ResetForTests();
    assets.Write("scenes/Level.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager", "playMode": "COUNTDOWN"}]},
      {"name": "Goal", "components": [{"type": "TargetScore", "levelGoal": 2}]}]})");
    assets.Write("scenes/Classic.json", R"({"objects": [
      {"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
  }
  void TearDown() override {
    EventManager::ResetForTests();
    GameManager::ResetForTests();
  }
  ScratchAssets assets;
};

}  // namespace

TEST_F(PlayStateTest, FirstRunReadsDefaults) {
  // No scene is loaded, so no manager has run and the values below are the initial ones.
  Harness h(assets.path());
  EXPECT_EQ(Settings::GetInt(GameManager::UnlockKey(PlayMode::CLASSIC, 1), 0), 0);
  EXPECT_EQ(Settings::GetInt(GameManager::CompletedKey(PlayMode::COUNTDOWN, 3), 0), 0);
  // The fallback of -1 tells a level without a rating from one rated 0, which is a real result.
  EXPECT_EQ(Settings::GetInt(GameManager::StarKey(5), -1), -1);
  EXPECT_EQ(Settings::GetInt(GameManager::kMusicKey, 1), 1);
  EXPECT_EQ(Settings::GetInt(GameManager::kColorKey, 0), 0);
  EXPECT_EQ(GameManager::playingLevel, 1);
  EXPECT_EQ(GameManager::remainTime, 0);
  EXPECT_EQ(StaticData::TouchInArea, 0);
  EXPECT_FALSE(StaticData::LevelCompleted);
}

TEST_F(PlayStateTest, KeysAreThePlainConcatenation) {
  // Literals pin the exact strings, because saved progress is found only by these keys; a changed
  // format would orphan it.
  EXPECT_EQ(GameManager::UnlockKey(PlayMode::CLASSIC, 1), "UnLockCLASSIC1");
  EXPECT_EQ(GameManager::CompletedKey(PlayMode::COUNTDOWN, 12), "CompletedCOUNTDOWN12");
  EXPECT_EQ(GameManager::StarKey(12), "Star12");
}

TEST_F(PlayStateTest, FinishingALevelRecordsCompletionAndTheNextUnlockInTheCurrentMode) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Level"), "");
  h.Step();
  ASSERT_TRUE(GameManager::instance.alive());
  EXPECT_EQ(GameManager::instance->playMode, PlayMode::COUNTDOWN);
  EventManager::FinishLevel(7);
  EventManager::UnlockLevel(8);
  EXPECT_EQ(Settings::GetInt("CompletedCOUNTDOWN7", 0), 1);
  EXPECT_EQ(Settings::GetInt("UnLockCOUNTDOWN8", 0), 1);
  // HasKey also catches a stored 0, which GetInt with a fallback of 0 would hide.
  EXPECT_FALSE(Settings::HasKey("CompletedCLASSIC7"));
  EXPECT_FALSE(Settings::HasKey("UnLockCLASSIC8"));

  // The handlers use the level they are given, never playingLevel.
  GameManager::playingLevel = 20;
  // The mode is looked up when an event arrives, so the manager already subscribed now writes
  // CLASSIC keys.
  GameManager::instance->ChangeMode(static_cast<int>(PlayMode::CLASSIC));
  EventManager::FinishLevel(3);
  EventManager::UnlockLevel(4);
  EXPECT_EQ(Settings::GetInt("CompletedCLASSIC3", 0), 1);
  EXPECT_EQ(Settings::GetInt("UnLockCLASSIC4", 0), 1);
  // This key would exist if the handler had used playingLevel, set to 20 above, instead of the 3
  // it was passed.
  EXPECT_FALSE(Settings::HasKey("CompletedCLASSIC20"));
}

TEST_F(PlayStateTest, AReloadedSceneBringsADuplicateThatRemovesItself) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Level"), "");
  h.Step();
  GameManager* first = GameManager::instance.get();
  ASSERT_NE(first, nullptr);
  h->LoadScene("Classic");  // its GameManager (mode CLASSIC) must not take over
  h.Step(2);
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_EQ(GameManager::instance->playMode, PlayMode::COUNTDOWN);
  int managers = 0;
  // Checking instance alone would miss a duplicate that lost the role but stayed in the scene, so
  // every object is searched.
  for (auto* o : h->AllObjects())
    if (o->GetComponent<GameManager>()) ++managers;
  EXPECT_EQ(managers, 1);
  // A subscription left by the duplicate would make this 2, and finishing level 2 would then also
  // write CompletedCLASSIC2.
  EXPECT_EQ(EventManager::onFinishedLevel.Count(), 1u);
  EXPECT_EQ(EventManager::onUnlockedLevel.Count(), 1u);
  EventManager::FinishLevel(2);
  EXPECT_EQ(Settings::GetInt("CompletedCOUNTDOWN2", 0), 1);
  EXPECT_FALSE(Settings::HasKey("CompletedCLASSIC2"));
}

TEST_F(PlayStateTest, ProgressSurvivesARestart) {
  testing_support::TempDir data;
  {
    // Both runs share one data directory. The inner scope destroys the first Harness before the
    // second opens, so the values read later come from storage.
    Harness h({assets.path(), data.path()});
    ASSERT_EQ(h.LoadScene("Level"), "");
    // No frame has been stepped yet, so this also relies on the manager subscribing during the
    // load.
    EventManager::FinishLevel(1);
    Settings::SetInt(GameManager::StarKey(5), 2);
    Settings::SetInt(GameManager::StarKey(5), 0);  // a later, slower finish overwrites
  }
  GameManager::ResetForTests();
  Harness h({assets.path(), data.path()});
  EXPECT_EQ(Settings::GetInt("CompletedCOUNTDOWN1", 0), 1);
  // The store keeps the last write, 0 over 2; keeping the best rating is up to TimeWindow.
  EXPECT_EQ(Settings::GetInt("Star5", -1), 0);
}

TEST_F(PlayStateTest, TheGoalCountIsSetOnTheFirstFrame) {
  Harness h(assets.path());
  ASSERT_EQ(h.LoadScene("Level"), "");
  // The 0 comes from the reset in SetUp, as loading alone does not run a frame.
  EXPECT_EQ(TargetScore::countdownGoal, 0);  // not before its first frame
  h.Step();
  EXPECT_EQ(TargetScore::countdownGoal, 2);
}

TEST_F(PlayStateTest, ThePaletteHasNineColoursAndFallsBackToTheFirst) {
  Harness h;
  auto palette = h->resources().Load<ColorData>("ColorData");
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(palette->colors.size(), 9u);
  // Valid indexes are 0 to 8, so -1 and 9 test the first step outside each end.
  EXPECT_EQ(palette->ColorAt(-1), palette->colors[0]);
  EXPECT_EQ(palette->ColorAt(9), palette->colors[0]);
  EXPECT_EQ(palette->ColorAt(4), palette->colors[4]);
  // Starting j at i + 1 compares each pair once, 36 pairs for nine colours, and never a colour
  // with itself.
  for (size_t i = 0; i < palette->colors.size(); ++i)
    for (size_t j = i + 1; j < palette->colors.size(); ++j)
      EXPECT_NE(palette->colors[i], palette->colors[j]);
}
