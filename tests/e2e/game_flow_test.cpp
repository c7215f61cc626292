// The game from its first screen, played as a person would: only clicks through the
// scripted pointer and key presses, on the shipped scenes, with the first level's
// recorded solution drawn by the same pointer; a newcomer's first minute in Level 1. And
// the app opens on its title.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/replay_file.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "game/screens/level_button.hpp"
#include "game/screens/pause_window.hpp"
#include "game/screens/playing_panel.hpp"
#include "tests/game/screens/screen_scene.hpp"
#include "tests/support/app_process.hpp"

using namespace game;

namespace {

const std::string kScreen = "PlayingScreen/Canvas/";

class GameFlowTest : public screen_tests::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    d = std::make_unique<testing_support::DrawnHarness>(testing_support::SourceAssets());
    // Draw times its queue from this frame, and every later level start overwrites it, so a
    // solution has to be drawn before another level begins.
    EventManager::onStartLevel.Subscribe(this, &token, [this] { startFrame = rt().frameCount(); });
  }
  // The press is only queued, and the three steps give the game frames to act on it. In a level
  // this brings up the pause window, on the menus it goes one screen back, and on the title it
  // asks to quit.
  void Back() {
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    Step(3);
  }
  // Queues a recorded solution's pointer, timed from the level start that just came.
  void Draw(const app::Replay& solution) {
    engine::ScriptedInput& pointer = *engine::Input::script();
    const uint64_t now = rt().frameCount();
    // Both counts are unsigned, so a start later than now would wrap the subtraction below to a
    // huge frame number.
    ASSERT_GE(now, startFrame);
    // Kept outside the loop so that a frame without an event repeats the last point and the last
    // held or released state.
    engine::ScriptedFrame state{false, true, {0, 0}, true, {}};
    size_t next = 0;
    // Starts at the next frame still to run, counted from the level start. With a start at frame
    // 100 and now at 103, the first queued state is for frame 4, and it takes in the events
    // recorded for frames up to 4.
    for (uint64_t f = now - startFrame + 1; next < solution.events.size(); ++f) {
      for (; next < solution.events.size() && solution.events[next].frame <= f; ++next) {
        const app::ReplayEvent& e = solution.events[next];
        state.point = {e.x, e.y};
        // A press and a move both keep the pointer down, and only a release lifts it.
        state.held = e.action != app::PointerAction::RELEASE;
      }
      pointer.Add(state);
    }
  }
  bool TileDone(int level) {
    return Shown("Canvas/Levels/Level" + std::to_string(level) + "/Check");
  }
  // A tile that is not found counts as closed, while one that is found must carry a Button.
  bool TileOpen(int level) {
    engine::SceneObject* tile = Find("Canvas/Levels/Level" + std::to_string(level));
    return tile && tile->GetComponent<engine::Button>()->interactable;
  }

  int token = 0;
  uint64_t startFrame = 0;
};

TEST_F(GameFlowTest, FromTheTitleThroughTwoLevelsAndBackOutOfTheGame) {
  Open("SplashScene");
  Click("Canvas/PlayButton");
  ASSERT_EQ(rt().activeSceneName(), "ModeScene");
  Click("Canvas/ClassicCard");
  ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  EXPECT_TRUE(TileOpen(1));
  EXPECT_FALSE(TileOpen(2));
  Click("Canvas/Levels/Level1");
  ASSERT_EQ(rt().activeSceneName(), "Level1");

  Draw(app::ReplayFile::Read(testing_support::SourceAssets() / "solutions/Level1.json"));
  auto* panel = rt().FindObjectOfType<PlayingPanel>();
  ASSERT_NE(panel, nullptr);
  // Draw has only queued the pointer, and these steps play it, with 1200 as the limit if the level
  // never finishes.
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 1200));
  Step(20);
  EXPECT_TRUE(Shown(kScreen + "LevelCompletedWindow"));
  Click(kScreen + "LevelCompletedWindow/Panel/NextButton");
  ASSERT_EQ(rt().activeSceneName(), "Level2");
  EXPECT_EQ(GameManager::playingLevel, 2);

  Back();
  EXPECT_TRUE(Shown(kScreen + "PauseWindow"));
  Click(kScreen + "PauseWindow/Panel/MenuButton");
  ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  EXPECT_TRUE(TileDone(1));
  // Finishing level 1 opens level 2 and nothing beyond it.
  EXPECT_TRUE(TileOpen(2));
  EXPECT_FALSE(TileDone(2));
  EXPECT_FALSE(TileOpen(3));
  EXPECT_EQ(rt().timeScale(), 1);
  d->MaybeSave("level-select-after-level-one");

  Back();
  EXPECT_EQ(rt().activeSceneName(), "ModeScene");
  Back();
  EXPECT_EQ(rt().activeSceneName(), "SplashScene");
  // Checked before the last key press, so the quit can only come from the title.
  EXPECT_FALSE(rt().quitRequested());
  EXPECT_EQ(MusicStarts(), 1);  // one loop all the way, never restarted
  Back();
  EXPECT_TRUE(rt().quitRequested());
}

// A newcomer in Level 1, by clicks and one stroke: opened fresh from the title, twenty
// seconds without input leave the ball on its ledge and the hand drawing; the first press
// takes the hand away; the ball leaves only once that stroke is finished.
TEST_F(GameFlowTest, ANewcomerInLevelOneHasTimeToThinkAndTheBallWaitsForTheFirstStroke) {
  Open("SplashScene");
  Click("Canvas/PlayButton");
  Click("Canvas/ClassicCard");
  Click("Canvas/Levels/Level1");
  ASSERT_EQ(rt().activeSceneName(), "Level1");
  engine::SceneObject* ball = nullptr;
  for (engine::SceneObject* o : rt().AllObjects(false))
    if (o->CompareTag("Ball")) ball = o;
  ASSERT_NE(ball, nullptr);
  const engine::Vector3 placed = ball->transform()->position();
  Seconds(20);
  EXPECT_EQ(ball->transform()->position(), placed);
  EXPECT_FALSE(Shown(kScreen + "LostBallWindow"));
  EXPECT_TRUE(Shown("Tutorial/Hand"));

  engine::ScriptedInput& pointer = *engine::Input::script();
  pointer.PressAt({-2.3f, -1.3f});
  pointer.Hold(3);
  pointer.DragTo({1.2f, -2.95f}, 30);
  pointer.Hold(3);
  Step(37);                         // the press, the drag and the pause before the release
  EXPECT_FALSE(Shown("Tutorial"));  // gone at the press
  EXPECT_EQ(ball->transform()->position(), placed);  // not before the stroke is finished
  EXPECT_EQ(ball->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::KINEMATIC);
  pointer.Release();
  Step();
  EXPECT_EQ(ball->GetComponent<engine::Rigidbody2D>()->bodyType(),
            engine::RigidbodyType2D::DYNAMIC);
  Step(90);  // it rolls off its ledge
  EXPECT_GT(engine::Vector2::Distance(ball->transform()->position().xy(), placed.xy()), 0.1f);
  auto* panel = rt().FindObjectOfType<PlayingPanel>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 1200));
}

TEST(AppStartTest, WithoutAnySceneTheGameOpensOnItsTitleAndEndsWell) {
  testing_support::TempDir scratch("scribball-start");
  std::string dump = (scratch.path() / "dump.json").string();
  testing_support::AppResult r = testing_support::RunProgram(
      testing_support::AppPath(SCRIBBALL_APP_PATH),
      {"--data-dir", (scratch.path() / "data").string(), "--assets",
       testing_support::SourceAssets().string(), "--headless", "--frames", "10", "--dump", dump});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::ifstream in(dump);
  std::stringstream text;
  text << in.rdbuf();
  // Matched as plain text, so the dump's spacing after the colon matters. A dump that was never
  // written reads as empty and fails here.
  EXPECT_NE(text.str().find("\"activeScene\": \"SplashScene\""), std::string::npos);
  EXPECT_NE(text.str().find("\"SplashPanel\""), std::string::npos);
}

}  // namespace
