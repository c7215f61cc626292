// The playing screen in a small level with real physics: the classic and countdown
// starts, the finish by the ball and by a rewarded video, game over, the unlock of the
// next level, the colour window, the buttons that change scenes, and the top bar that
// keeps presses away from the drawing; the line that says progress could not be saved.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "game/screens/color_mark.hpp"
#include "game/screens/lost_ball_window.hpp"
#include "game/screens/pause_window.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/screens/stroke_undo.hpp"
#include "game/screens/time_window.hpp"
#include "game/screens/unsaved_progress_note.hpp"
#include "tests/game/screens/screen_scene.hpp"

using namespace game;
using framework::AdType;
using framework::ZoMonetization;
using screen_tests::Json;
using screen_tests::kDone;
using screen_tests::kOver;
using screen_tests::kSkip;
using screen_tests::S;

namespace {

// Paths of the nodes that several tests look at, kept here so that a renamed node in the prefab
// needs one change.
const std::string kColors = S + "ColorWindow";
const std::string kStars = kDone + "/Panel/StarBar";
const std::string kPause = S + "PauseWindow";
const std::string kLost = S + "LostBallWindow";
const std::string kUndo = S + "TopBar/UndoButton";

// What a test can choose about its level. The defaults give a classic level without a ball, which
// can then be finished only by an event or a video. Since a height of 0 stands for no ball, a ball
// can't be placed at exactly that height. The default ballX is the x of the goal.
struct Level {
  std::string mode = "CLASSIC";  // empty: no game manager in the scene
  float ballHeight = 0;          // 0: no ball
  float ballX = 1.5f;            // above the goal
};

// Builds a small level as JSON in the scratch assets, opens it in the drawn harness and plays it
// by pointer, key or event. The listeners added in SetUp write level starts, colour changes and
// advert requests into the members at the end, so a test can check both what is on the screen and
// what was asked of the rest of the game.
class PlayingScreenTest : public screen_tests::ScreenTest {
 protected:
  // Tests with a table of cases call this again for each case, after ResetState and after dropping
  // the harness. It therefore empties the recordings itself and adds the listeners anew.
  void SetUp() override {
    ScreenTest::SetUp();
    starts = 0;
    colors.clear();
    ads.clear();
    videos.clear();
    EventManager::onStartLevel.Subscribe(this, token, [this] { ++starts; });
    EventManager::onColorChange.Subscribe(this, token, [this](int id) { colors.push_back(id); });
    ZoMonetization::onShowingDisplayAds.Add(
        [this](const std::vector<AdType>& types) { ads.push_back(types); });
    Write("MenuScene", Json::array({{{"name", "Menu"}}}));
    // The usual timing: a count-in of 3 seconds, then 30 seconds of play, with star limits at 10
    // and 20 seconds left. A test that wants other values calls SetTimer after SetUp and before it
    // opens the level.
    SetTimer(3, 30, {10, 20});
  }

  // The timer settings of the playing screen in the scratch copy of its prefab.
  void SetTimer(float startDelay, float countDown, std::vector<int> stars) {
    auto file = assets.path() / "prefabs/PlayingScreen.json";
    Json prefab = Json::parse(std::ifstream(file));
    // The timer is looked for among the children of the prefab's first child. If the name or the
    // component type doesn't match, the file is written back with its values unchanged and no
    // error is raised.
    for (Json& child : prefab["children"][0]["children"])
      if (child["name"] == "Timer")
        for (Json& c : child["components"])
          if (c["type"] == "TimeWindow") {
            c["startDelayTime"] = startDelay;
            c["countDownTime"] = countDown;
            c["starLevel"] = stars;
          }
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before a level is opened from it.
    std::ofstream(file) << prefab.dump(1);
  }

  // A level: camera, floor, the goal below, maybe a ball above it, the pointer, the
  // drawing manager, the game manager and the playing screen.
  void WriteLevel(const std::string& name, const Level& level = {}) {
    Json objects = Json::array(
        {{{"name", "Main Camera"},
          {"tag", "MainCamera"},
          {"transform", {{"position", {0, 0, -10}}}},
          {"components",
           {{{"type", "Camera"}, {"orthographicSize", 5}, {"backgroundColor", "#F5F1E8"}}}}},
         {{"name", "Floor"},
          {"transform", {{"position", {0, -4.4}}}},
          {"components",
           {{{"type", "SpriteRenderer"},
             {"sprite", "capsule"},
             {"size", {5.4, 0.25}},
             {"color", "#33363F"}},
            {{"type", "BoxCollider2D"}, {"size", {5.4, 0.25}}}}}},
         {{"prefab", "Goal"}, {"transform", {{"position", {1.5, -3.6}}}}},
         {{"prefab", "MousePointer"}},
         {{"prefab", "DrawingManager"}}});
    // Put in right behind the camera, so it is listed ahead of the objects that play the level.
    // Leaving it out is how a test gets a level without a manager of its own.
    if (!level.mode.empty())
      objects.insert(objects.begin() + 1,
                     Json{{"name", "GameManager"},
                          {"components", {{{"type", "GameManager"}, {"playMode", level.mode}}}}});
    if (level.ballHeight != 0)
      objects.push_back(
          {{"prefab", "Ball"}, {"transform", {{"position", {level.ballX, level.ballHeight}}}}});
    // The playing screen comes last, after everything in the level that it works with.
    objects.push_back({{"prefab", "PlayingScreen"}});
    Write(name, objects);
  }
  // Writes the scene file anew each time, so changes made to it by hand would be lost. A test that
  // edits the JSON calls WriteLevel and then Open instead.
  void OpenLevel(const std::string& name, const Level& level = {}) {
    WriteLevel(name, level);
    Open(name);
    // A plain pointer into the open scene. After a restart or another scene it must be looked up
    // again before use.
    panel = rt().FindObjectOfType<PlayingPanel>();
    ASSERT_NE(panel, nullptr);
  }
  int LitStars() {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += Shown(kStars + "/Star" + std::to_string(i));
    return n;
  }
  // A rewarded-video driver: available as asked, keeping the completion callbacks.
  void InstallVideo(bool available = true) {
    // The flag is captured by value because the function is called long after this one has
    // returned.
    ZoMonetization::onRewardVideoValidate = [available] { return available; };
    // Only the first of the three callbacks is kept. No video runs: a test ends one by calling
    // videos[i](), at a moment of its choice. The driver is installed before the level is opened,
    // so the skip button can find it.
    ZoMonetization::onShowingRewardVideo.Add(
        [this](std::function<void()> done, std::function<void()>, std::function<void()>) {
          videos.push_back(done);
        });
  }
  void Back() {
    engine::Input::script()->KeyPress(engine::KeyCode::ESCAPE);
    Step(3);
  }
  // A short stroke from a to b, then frames for the body to settle in.
  void Stroke(engine::Vector2 a, engine::Vector2 b) {
    engine::ScriptedInput& pointer = *engine::Input::script();
    pointer.PressAt(a);
    pointer.DragTo(b, 12);
    pointer.Release();
    Step(16);
  }
  // The first live object with the ball's tag, or null if there is none. Callers use the result
  // unchecked, so they open a level with a ball.
  engine::SceneObject* Ball() {
    for (engine::SceneObject* o : rt().AllObjects(false))
      if (!o->IsDestroyed() && o->CompareTag("Ball")) return o;
    return nullptr;
  }
  // Counts the strokes still alive. Destroyed objects may still be in the list and are passed
  // over.
  int Scribbles() {
    int n = 0;
    for (engine::SceneObject* o : rt().AllObjects())
      if (!o->IsDestroyed() && o->CompareTag("DynamicScribble")) ++n;
    return n;
  }

  const int tokenValue = 0;
  // The address serves as the key for the subscriptions, and the number behind it is never read.
  // Each fixture object has its own address.
  const void* token = &tokenValue;
  PlayingPanel* panel = nullptr;
  int starts = 0;
  std::vector<int> colors;
  std::vector<std::vector<AdType>> ads;
  std::vector<std::function<void()>> videos;
};

// One request for one kind of advert. Comparing the whole list with this also catches a second
// request or another kind in the same one.
const std::vector<std::vector<AdType>> kOneInterstitial{{AdType::INTERSTITIAL}};

TEST_F(PlayingScreenTest, ClassicStartsAtOnceAndTheBallFinishesTheLevel) {
  OpenLevel("Level4", {"CLASSIC", 0.5f});
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Shown(S + "Timer"));
  EXPECT_FALSE(Shown(kDone));
  EXPECT_FALSE(Shown(kColors));
  EXPECT_FALSE(Shown(kOver));
  EXPECT_FALSE(Shown(kSkip));  // no rewarded video without a driver
  EXPECT_EQ(TextOf(S + "TopBar/LevelLabel"), "Level 4");
  EXPECT_EQ(GameManager::playingLevel, 4);

  // The ball starts straight above the goal, and 300 frames are five seconds, ample for the fall.
  // The extra frame afterwards lets the windows catch up with the finish.
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 300));
  Step();
  EXPECT_TRUE(Shown(kDone));
  EXPECT_FALSE(Shown(kStars));  // no stars in the classic mode, a note in their place
  EXPECT_TRUE(Shown(kDone + "/Panel/ClassicNote"));
  EXPECT_EQ(Played(), std::vector<std::string>{"success"});
  EXPECT_EQ(ads, kOneInterstitial);
  // The finish moves the number on to the next level, while the result is stored under the level
  // just played, 4, and the unlock under 5.
  EXPECT_EQ(GameManager::playingLevel, 5);
  EXPECT_EQ(Stored("CompletedCLASSIC4"), 1);
  EXPECT_EQ(Stored("UnLockCLASSIC5"), 1);
  // Stored gives -1 for a key that was never written, which tells it apart from a stored 0, the
  // one-star rating.
  EXPECT_EQ(Stored("Star4"), -1);  // a classic finish leaves the countdown rating alone
  // The level holds still behind the window: the physics stops, time goes on.
  EXPECT_FALSE(engine::Physics2D::simulated());
  EXPECT_EQ(rt().timeScale(), 1);
  EXPECT_EQ(starts, 1);
}

TEST_F(PlayingScreenTest, CountdownStartsThroughTheTimerAndShowsTheStarsEarned) {
  struct Case {
    float finishAt;  // seconds after the level start
    int stored, lit;
  };
  // The stars go by the time left of 30 seconds. At 0.5 there are 29.5 left, above 20: three
  // stars, stored as 2. At 15.5 there are 14.5 left, between 10 and 20: two stars. At 25.5 there
  // are 4.5 left, below 10: one star, stored as 0.
  const Case cases[] = {{0.5f, 2, 3}, {15.5f, 1, 2}, {25.5f, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finishAt);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    OpenLevel("Level4", {"COUNTDOWN"});
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(Shown(S + "Timer"));
    EXPECT_EQ(TextOf(S + "Timer/CountIn"), "3");
    Seconds(3);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(Shown(S + "Timer/Counter"));
    Seconds(c.finishAt);
    // The level has no ball, so this call alone decides when it is finished and the time left is
    // known.
    EventManager::FinishLevel(GameManager::playingLevel);  // the goal's report
    Step();
    EXPECT_TRUE(Shown(kDone));
    EXPECT_TRUE(Shown(kStars));
    EXPECT_FALSE(Shown(kDone + "/Panel/ClassicNote"));
    EXPECT_EQ(LitStars(), c.lit);
    EXPECT_EQ(Stored("Star4"), c.stored);
    EXPECT_EQ(Stored("CompletedCOUNTDOWN4"), 1);
    EXPECT_EQ(Stored("UnLockCOUNTDOWN5"), 1);
    EXPECT_EQ(Stored("UnLockCLASSIC5"), -1);
    if (c.lit == 2) d->MaybeSave("level-completed");
  }
}

TEST_F(PlayingScreenTest, TimeRunningOutEndsTheLevelAndABallOnItsWayNoLongerCounts) {
  struct Case {
    float countDown;
    bool finished;
  };
  // The ball falls from high above the goal and arrives a little over two seconds in.
  const Case cases[] = {{6, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.countDown);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    // After SetUp, which would put the usual times back, and before the level is opened. With a
    // count-in of one second, the time is up 7 seconds after opening in the first case and 2 in
    // the second. The test looks at 5, so only the second can run out.
    SetTimer(1, c.countDown, {0, 0});
    OpenLevel("Level4", {"COUNTDOWN", 20});
    Seconds(5);
    EXPECT_EQ(panel->finished(), c.finished);
    EXPECT_EQ(panel->gameOver(), !c.finished);
    EXPECT_EQ(Shown(kDone), c.finished);
    EXPECT_EQ(Shown(kOver), !c.finished);
    // Exactly one sound: a ball that arrives after the time has run out must not add a success to
    // the failure.
    EXPECT_EQ(Played(), std::vector<std::string>{c.finished ? "success" : "failed"});
    EXPECT_EQ(ads, kOneInterstitial);
    EXPECT_EQ(Stored("CompletedCOUNTDOWN4"), c.finished ? 1 : -1);
    if (!c.finished) {
      d->MaybeSave("game-over");
      EXPECT_EQ(GameManager::playingLevel, 4);
      Click(kOver + "/Panel/RestartButton");
      EXPECT_EQ(rt().activeSceneName(), "Level4");
      // The switch for the physics isn't part of the scene, so the restart has to turn it on again
      // or the new level would stand still.
      EXPECT_TRUE(engine::Physics2D::simulated());
      EXPECT_FALSE(Shown(kOver));
    }
  }
}

TEST_F(PlayingScreenTest, TheWindowButtonsGoToTheNextLevelTheMenuOrTheSameLevelAgain) {
  struct Case {
    std::string level, button, scene;
    int playingLevel;
    bool finish = true;
  };
  // The last number is the playing level after the click. Finishing level 4 makes it 5, and
  // restarting from the result window takes it back to 4. Level 5 has no scene after it, so its
  // next button leads to the menu while the number still goes on to 6.
  const Case cases[] = {
      {"Level4", kDone + "/Panel/NextButton", "Level5", 5},
      {"Level5", kDone + "/Panel/NextButton", "MenuScene", 6},  // after the last level
      {"Level4", kDone + "/Panel/RestartButton", "Level4", 4},  // the finished level again
      {"Level4", kDone + "/Panel/MenuButton", "MenuScene", 5},
      {"Level4", S + "TopBar/MenuButton", "MenuScene", 4, false},
      {"Level4", S + "TopBar/RestartButton", "Level4", 4, false},
      // The window's veil covers the top bar: its buttons are out of reach.
      {"Level4", S + "TopBar/MenuButton", "Level4", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level + " " + c.button);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    // Written in every case, since the next button of level 4 needs a level 5 to go to.
    WriteLevel("Level5");
    OpenLevel(c.level);
    if (c.finish) EventManager::FinishLevel(GameManager::playingLevel);
    Step();
    Click(c.button);
    EXPECT_EQ(rt().activeSceneName(), c.scene);
    EXPECT_EQ(GameManager::playingLevel, c.playingLevel);
    // True only for a press on the top bar behind the result window. That press changes nothing,
    // so the finished level stays open with its physics off. Every other case ends in a freshly
    // loaded scene with the physics on.
    const bool blocked = c.finish && c.button.rfind(S + "TopBar", 0) == 0;
    EXPECT_EQ(engine::Physics2D::simulated(), !blocked);  // a new scene plays on
  }
}

TEST_F(PlayingScreenTest, ChoosingAColourStoresItRecoloursTheLinesAndClosesTheWindow) {
  OpenLevel("Level4");
  Click(S + "TopBar/ColorButton");
  ASSERT_TRUE(Shown(kColors));
  d->MaybeSave("colour-window");
  Click(kColors + "/Panel/Color3");
  EXPECT_EQ(Stored("Color"), 3);
  EXPECT_EQ(colors, std::vector<int>{3});
  EXPECT_FALSE(Shown(kColors));
  auto* dm = rt().FindObjectOfType<DrawingManager>();
  // The number in the button's name, the stored value, the event's argument and the index into the
  // colours are all the same 3.
  EXPECT_EQ(dm->DrawVisible->color, dm->colorData->colors[3]);
  // The window also closes without a choice.
  Click(S + "TopBar/ColorButton");
  Click(kColors + "/Panel/CloseButton");
  EXPECT_FALSE(Shown(kColors));
  // Still the one entry from before: closing the window without a choice sends no colour event.
  EXPECT_EQ(colors, std::vector<int>{3});
  EXPECT_EQ(starts, 1);
}

TEST_F(PlayingScreenTest, TheColourWindowMarksTheColourInUse) {
  d = std::make_unique<testing_support::DrawnHarness>(assets.path());
  engine::Settings::SetInt("Color", 42);  // outside the palette: the lines draw colour 0
  OpenLevel("Level4");
  Click(S + "TopBar/ColorButton");
  auto* mark = rt().FindObjectOfType<ColorMark>();
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->marked(), 0);
  Click(kColors + "/Panel/Color3");
  Click(S + "TopBar/ColorButton");
  EXPECT_EQ(mark->marked(), 3);
  EXPECT_TRUE(Shown(kColors + "/Panel/Mark"));
  const engine::Rect at = Bounds(kColors + "/Panel/Mark"),
                     swatch = Bounds(kColors + "/Panel/Color3");
  EXPECT_NEAR(at.center().x, swatch.center().x, 0.5f);
  EXPECT_NEAR(at.center().y, swatch.center().y, 0.5f);
  EXPECT_GT(at.width, swatch.width);  // a frame round it, the swatch still seen
  d->MaybeSave("colour-window-marked");
}

TEST_F(PlayingScreenTest, WithTheSoundEffectsOffAFinishPlaysNothing) {
  d = std::make_unique<testing_support::DrawnHarness>(assets.path());
  engine::Settings::SetInt("Effects", 0);
  OpenLevel("Level4");
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  EXPECT_TRUE(Shown(kDone));
  EXPECT_TRUE(Played().empty());
}

TEST_F(PlayingScreenTest, TheSkipButtonShowsOnlyWhenAVideoCanSkipToALockedLevel) {
  struct Case {
    const char* name;
    bool driver, available, nextUnlocked, shown;
  };
  // The button needs all three: a driver, a video ready to show and a next level that is still
  // locked. Each of the first three rows fails on one of them, and only the last meets them all.
  const Case cases[] = {
      {"no driver", false, false, false, false},
      {"no video ready", true, false, false, false},
      {"next level already open", true, true, true, false},
      {"video ready", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    if (c.driver) InstallVideo(c.available);
    WriteLevel("Level4");
    d = std::make_unique<testing_support::DrawnHarness>(assets.path());
    // Level 4 is the one opened, so the next level is 5. The key has to be there before the scene
    // opens, as the button is judged right after that.
    if (c.nextUnlocked) engine::Settings::SetInt("UnLockCLASSIC5", 1);
    Open("Level4");
    EXPECT_EQ(Shown(kSkip), c.shown);
  }
}

TEST_F(PlayingScreenTest, ARewardedVideoFinishesTheLevelWithoutAnInterstitial) {
  InstallVideo();
  OpenLevel("Level4");
  ASSERT_TRUE(Shown(kSkip));
  Click(kSkip);
  ASSERT_EQ(videos.size(), 1u);
  EXPECT_FALSE(panel->finished());  // nothing until the video completes
  videos[0]();
  Step();
  EXPECT_TRUE(panel->isRewardClicked);
  EXPECT_TRUE(Shown(kDone));
  EXPECT_FALSE(Shown(kSkip));
  EXPECT_EQ(Stored("CompletedCLASSIC4"), 1);
  EXPECT_EQ(Stored("UnLockCLASSIC5"), 1);
  EXPECT_EQ(GameManager::playingLevel, 5);
  EXPECT_EQ(Played(), std::vector<std::string>{"success"});
  EXPECT_TRUE(ads.empty());
  // Pressing again asks for nothing; the same callback coming twice changes nothing.
  panel->ButtonUnlockNextLevel();
  // By now the playing level is 5. A callback that finished the level a second time would complete
  // level 5 unplayed and move on to 6, which the checks below rule out.
  videos[0]();
  EXPECT_EQ(videos.size(), 1u);
  EXPECT_EQ(GameManager::playingLevel, 5);
  EXPECT_EQ(Stored("CompletedCLASSIC5"), -1);
}

TEST_F(PlayingScreenTest, ARewardedFinishDuringTheCountInLetsTheCountInRunOn) {
  InstallVideo();
  // The ball is at x -1.5 and the goal at 1.5, so it can't fall in and finish the level in place
  // of the video.
  OpenLevel("Level4", {"COUNTDOWN", 20, -1.5f});
  Seconds(1);
  EXPECT_EQ(TextOf(S + "Timer/CountIn"), "2");
  Click(kSkip);
  videos[0]();
  Step();
  EXPECT_TRUE(Shown(kDone));
  EXPECT_EQ(LitStars(), 1);  // no time was used, and none was left: one star, as stored
  EXPECT_EQ(Stored("Star4"), 0);
  engine::Vector3 ball = Find("Ball")->transform()->position();
  // One second of the count-in had passed, so this brings it to 3.5, beyond the start at 3.
  Seconds(2.5f);
  // The count-in went on to the level start, and the level still holds still.
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(Shown(S + "Timer/CountIn"));
  // The positions must be exactly equal: with the physics off, the level start may not let the
  // ball drop even a little.
  EXPECT_EQ(Find("Ball")->transform()->position(), ball);
  EXPECT_EQ(Played(), std::vector<std::string>{"success"});
  EXPECT_TRUE(ads.empty());
}

TEST_F(PlayingScreenTest, ARewardedFinishEarnsOneStarWheneverTheVideoWasAskedFor) {
  struct Case {
    const char* name;
    float at;  // seconds after the level opened (count-in 3 s, countdown 30 s)
  };
  for (const Case& c : {Case{"during the count-in", 1.5f}, Case{"just after the count-in", 3.2f},
                        Case{"late in the countdown", 25}}) {
    SCOPED_TRACE(c.name);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    InstallVideo();
    OpenLevel("Level4", {"COUNTDOWN"});
    Seconds(c.at);
    Click(kSkip);
    ASSERT_EQ(videos.size(), 1u);
    videos[0]();
    Step();
    EXPECT_TRUE(Shown(kDone));
    EXPECT_EQ(Stored("Star4"), 0);
    EXPECT_EQ(LitStars(), 1);
  }
  // A better rating the level earned before stays.
  engine::Settings::SetInt("Star4", 2);
  engine::Settings::SetInt("UnLockCOUNTDOWN5", 0);  // so the skip button offers itself again
  panel->ButtonRestart();
  Step();
  videos.clear();
  Seconds(3.2f);
  Click(kSkip);
  ASSERT_EQ(videos.size(), 1u);
  videos[0]();
  Step();
  EXPECT_EQ(Stored("Star4"), 2);
}

TEST_F(PlayingScreenTest, ARewardedVideoEndingAfterTheTimeRanOutShowsWhatItStored) {
  InstallVideo();
  // One second of count-in and two of play, so the time is up at 3 seconds. The video is asked for
  // at 1.5 and ends at about 3.5.
  SetTimer(1, 2, {10, 20});
  OpenLevel("Level4", {"COUNTDOWN"});
  Seconds(1.5f);
  Click(kSkip);  // the video starts with time left, and ends after it ran out
  Seconds(2);
  ASSERT_TRUE(panel->gameOver());
  videos[0]();
  Step();
  EXPECT_TRUE(Shown(kDone));
  EXPECT_FALSE(Shown(kOver));
  EXPECT_EQ(Stored("CompletedCOUNTDOWN4"), 1);
  EXPECT_EQ(Stored("Star4"), 0);  // rated with no time left
  EXPECT_EQ(LitStars(), 1);
  // The game over said "failed"; the finish the video granted says "success", once.
  EXPECT_EQ(Played(), (std::vector<std::string>{"failed", "success"}));
  EXPECT_EQ(ads, kOneInterstitial);  // the game over's; none for the granted finish
}

TEST_F(PlayingScreenTest, AVideoThatEndsAfterTheBallOrTheSceneChangesNothing) {
  InstallVideo();
  OpenLevel("Level4", {"CLASSIC", 0.5f});
  // Called on the panel directly, so the request is out before the ball has had a frame to fall.
  panel->ButtonUnlockNextLevel();
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 300));
  videos[0]();  // the ball got there first: the next level is not finished for the player
  EXPECT_EQ(GameManager::playingLevel, 5);
  EXPECT_EQ(Stored("CompletedCLASSIC5"), -1);
  EXPECT_EQ(ads, kOneInterstitial);

  panel->ButtonRestart();
  Step();
  // The restart replaced the scene and the panel with it, so the old pointer is no longer usable.
  panel = rt().FindObjectOfType<PlayingPanel>();
  panel->ButtonUnlockNextLevel();
  ASSERT_EQ(videos.size(), 2u);
  ASSERT_EQ(d->harness.LoadScene("MenuScene"), "");
  // The callback belongs to a panel that was destroyed with its scene. It must notice this and do
  // nothing: the level number stays 4 and no second success is played.
  videos[1]();  // the screen that asked is gone
  EXPECT_EQ(GameManager::playingLevel, 4);
  EXPECT_EQ(Played(), std::vector<std::string>{"success"});
}

TEST_F(PlayingScreenTest, APressOnTheTopBarNeverStartsAStroke) {
  OpenLevel("Level4");
  engine::ScriptedInput& pointer = *engine::Input::script();
  // Between the restart and the colour buttons, then dragged down into the play area.
  auto* canvas = Find("PlayingScreen/Canvas")->GetComponent<engine::Canvas>();
  // The point is given in canvas units and turned into screen pixels. PressAt takes a place in the
  // world instead and is used for the play area.
  pointer.PressAtScreen(canvas->CanvasToScreen().Apply({340, 1850}));
  pointer.Hold(3);
  pointer.DragTo({0, 0}, 20);
  pointer.Release();
  Step(30);
  // The place of the press decides for the whole drag. Moving down into the play area with the
  // button held doesn't begin a stroke later.
  EXPECT_EQ(Scribbles(), 0);
  // The same stroke started in the play area is drawn.
  pointer.PressAt({-2, 2});
  pointer.Hold(3);
  pointer.DragTo({0, 0}, 20);
  pointer.Release();
  Step(30);
  // The counterpart to the zero above: the same kind of drag does draw when it begins in the play
  // area, so the zero comes from the top bar and not from input that fails to arrive.
  EXPECT_EQ(Scribbles(), 1);
}

TEST_F(PlayingScreenTest, ALevelOpenedDirectlyPlaysInTheLaunchMode) {
  struct Case {
    const char* launch;
    std::string sceneMode;  // empty: the level has no game manager
    PlayMode mode;
  };
  // A launch mode wins over the mode in the scene. Without one the scene's mode counts, and with
  // neither the level is classic.
  const Case cases[] = {
      {"countdown", "", PlayMode::COUNTDOWN},
      {"classic", "COUNTDOWN", PlayMode::CLASSIC},
      {"", "", PlayMode::CLASSIC},
      {"", "COUNTDOWN", PlayMode::COUNTDOWN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.launch + (" " + c.sceneMode));
    screen_tests::ResetState();
    d.reset();
    SetUp();
    engine::Application::SetLaunchMode(c.launch);
    OpenLevel("Level2", {c.sceneMode});
    ASSERT_TRUE(GameManager::instance.alive());
    EXPECT_EQ(GameManager::instance->playMode, c.mode);
    EXPECT_EQ(Shown(S + "Timer"), c.mode == PlayMode::COUNTDOWN);
    // In countdown the start waits for the count-in, so none has been reported yet. Classic
    // reports it on opening.
    EXPECT_EQ(starts, c.mode == PlayMode::COUNTDOWN ? 0 : 1);
    EXPECT_EQ(GameManager::playingLevel, 2);
  }
}

TEST_F(PlayingScreenTest, MidPlayInTheCountdownMode) {
  OpenLevel("Level3", {"COUNTDOWN", 3, -1.8f});
  Seconds(3.5f);
  engine::ScriptedInput& pointer = *engine::Input::script();
  pointer.PressAt({-2.2f, -0.4f});
  pointer.Hold(3);
  pointer.DragTo({-0.4f, -1.4f}, 15);
  pointer.DragTo({1.0f, -1.0f}, 15);
  pointer.Release();
  Step(40);
  EXPECT_EQ(Scribbles(), 1);
  EXPECT_TRUE(Shown(S + "Timer/Counter"));
  // Half a second of play and at least the 40 settling frames are gone, over 1.1 of the 30
  // seconds, so less than 29 are left. The text still says 29, so the fraction isn't simply cut
  // off.
  EXPECT_EQ(TextOf(S + "Timer/Counter"), "29");
  d->MaybeSave("mid-play");
}

// ---- the back key, the pause window, undo, the lost ball, the ball count -------------

TEST_F(PlayingScreenTest, TheBackKeyPausesPlayAndResumesIt) {
  OpenLevel("Level3", {"COUNTDOWN", 3, -1.8f});
  Seconds(3.5f);
  ASSERT_EQ(starts, 1);
  Back();
  EXPECT_TRUE(Shown(kPause));
  EXPECT_EQ(rt().timeScale(), 0);
  const std::string counter = TextOf(S + "Timer/Counter");
  const float y = Ball()->transform()->position().y;
  d->MaybeSave("paused");
  // Nothing moves or counts down, and the veil keeps the pointer from the drawing.
  Stroke({-2, 0}, {0, -1});
  // The frames run on but game time stands still at a time scale of 0. The counter and the ball
  // must therefore be exactly as they were noted.
  Seconds(2);
  EXPECT_EQ(TextOf(S + "Timer/Counter"), counter);
  EXPECT_EQ(Ball()->transform()->position().y, y);
  EXPECT_EQ(Scribbles(), 0);
  Back();
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(rt().timeScale(), 1);
  Seconds(2);
  // Two seconds are enough for a counter in whole seconds to change, wherever in a second the
  // pause began.
  EXPECT_NE(TextOf(S + "Timer/Counter"), counter);
  // The window's own button resumes too.
  Back();
  Click(kPause + "/Panel/ResumeButton");
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(rt().timeScale(), 1);
}

TEST_F(PlayingScreenTest, ThePauseButtonInTheTopBarPausesAndTheLevelSelectButtonShowsAGrid) {
  OpenLevel("Level3", {"CLASSIC", 3, -1.8f});
  Click(S + "TopBar/PauseButton");
  EXPECT_TRUE(Shown(kPause));
  EXPECT_EQ(rt().timeScale(), 0);
  d->MaybeSave("pause-window");
  Click(kPause + "/Panel/ResumeButton");
  EXPECT_FALSE(Shown(kPause));
  EXPECT_EQ(rt().timeScale(), 1);
  d->MaybeSave("pause-button");
  // The button that leaves for the level select reads "levels", not "menu".
  auto* glyph = Find(S + "TopBar/MenuButton/Glyph")->GetComponent<engine::Image>();
  ASSERT_TRUE(glyph->sprite);
  EXPECT_EQ(glyph->sprite->shape(), engine::ShapeKind::LEVELS);
  // Every button of the bar lies inside it, and no two of them meet.
  const engine::Rect bar = Bounds(S + "TopBar");
  std::vector<engine::Rect> taken;
  for (engine::Transform* child : Find(S + "TopBar")->transform()->children()) {
    if (!child->sceneObject()->GetComponent<engine::Button>() &&
        !child->sceneObject()->GetComponent<engine::Text>())
      continue;
    SCOPED_TRACE(child->sceneObject()->name);
    const engine::Rect r = Bounds(S + "TopBar/" + child->sceneObject()->name);
    EXPECT_GE(r.x, bar.x);
    EXPECT_LE(r.x + r.width, bar.x + bar.width);
    for (const engine::Rect& o : taken)
      EXPECT_TRUE(r.x >= o.x + o.width || o.x >= r.x + r.width || r.y >= o.y + o.height ||
                  o.y >= r.y + r.height);
    taken.push_back(r);
  }
  // Over a result there is nothing to pause.
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  Click(S + "TopBar/PauseButton");
  EXPECT_FALSE(Shown(kPause));
}

TEST_F(PlayingScreenTest, TheBackKeyClosesTheColourWindowFirstAndLeavesAResultForTheMenu) {
  OpenLevel("Level4");
  Click(S + "TopBar/ColorButton");
  ASSERT_TRUE(Shown(kColors));
  Back();
  EXPECT_FALSE(Shown(kColors));
  // One press does one thing: with the colour window open it closes that window and doesn't pause
  // as well.
  EXPECT_FALSE(Shown(kPause));
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  Back();
  EXPECT_EQ(rt().activeSceneName(), "MenuScene");
  EXPECT_EQ(rt().timeScale(), 1);
}

TEST_F(PlayingScreenTest, ThePauseWindowRestartsOrLeavesForTheLevelSelect) {
  struct Case {
    std::string button, scene;
  };
  // Both ways out leave from a paused game. The time scale outlasts the scene, so each must set it
  // back to 1 or the next scene would open frozen.
  for (const Case& c : {Case{"RestartButton", "Level4"}, Case{"MenuButton", "MenuScene"}}) {
    SCOPED_TRACE(c.button);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    OpenLevel("Level4");
    Back();
    Click(kPause + "/Panel/" + c.button);
    EXPECT_EQ(rt().activeSceneName(), c.scene);
    EXPECT_EQ(rt().timeScale(), 1);  // the new scene plays
  }
}

TEST_F(PlayingScreenTest, UndoRemovesTheNewestStrokeThenTheOneBefore) {
  OpenLevel("Level4");
  auto* undo = rt().FindObjectOfType<StrokeUndo>();
  ASSERT_NE(undo, nullptr);
  EXPECT_FALSE(Find(kUndo)->GetComponent<engine::Button>()->interactable);
  Stroke({-2, 1}, {-0.5f, 1});
  // A handle rather than a plain pointer, because the stroke is destroyed below and alive() can
  // still be asked afterwards. The two strokes are drawn well apart, at heights 1 and -1, to keep
  // them separate.
  engine::Ref<engine::SceneObject> first(StrokeUndo::LastStroke());
  Stroke({0.5f, -1}, {2, -1});
  engine::Ref<engine::SceneObject> second(StrokeUndo::LastStroke());
  ASSERT_EQ(Scribbles(), 2);
  ASSERT_NE(first.get(), second.get());
  EXPECT_TRUE(Find(kUndo)->GetComponent<engine::Button>()->interactable);
  Click(kUndo);
  EXPECT_EQ(Scribbles(), 1);
  // The count alone would not tell which stroke went. The handles show that the newer one was
  // removed and the older one kept.
  EXPECT_FALSE(second.alive());
  EXPECT_TRUE(first.alive());
  Click(kUndo);
  EXPECT_EQ(Scribbles(), 0);
  EXPECT_FALSE(Find(kUndo)->GetComponent<engine::Button>()->interactable);
  Click(kUndo);  // nothing left: nothing happens
  EXPECT_EQ(rt().activeSceneName(), "Level4");
}

TEST_F(PlayingScreenTest, ABallThatLeavesThePlayAreaIsToldWithARetry) {
  struct Case {
    engine::Vector3 to;
    bool lost;
  };
  // Below the view is gone; above it, gravity brings the ball back.
  for (const Case& c : {Case{{0, -6.5f, 0}, true}, Case{{-1.8f, 5.8f, 0}, false}}) {
    SCOPED_TRACE(c.to.y);
    screen_tests::ResetState();
    d.reset();
    SetUp();
    OpenLevel("Level4", {"CLASSIC", 3, -1.8f});
    Step(10);
    EXPECT_FALSE(Shown(kLost));
    Ball()->transform()->SetPosition(c.to);
    // Long enough for the window to appear in the first case and for the ball to drop back into
    // view in the second.
    Seconds(1.5f);
    EXPECT_EQ(Shown(kLost), c.lost);
    EXPECT_EQ(rt().timeScale(), c.lost ? 0 : 1);
    EXPECT_EQ(Stored("CompletedCLASSIC4"), -1);
    EXPECT_EQ(Stored("UnLockCLASSIC5"), -1);
    if (!c.lost) continue;
    d->MaybeSave("ball-lost");
    Back();  // a result window: the back key leaves for the level select
    EXPECT_EQ(rt().activeSceneName(), "MenuScene");
    // The back key has left the level, so it is opened again and the ball lost a second time to
    // try the window's own button.
    OpenLevel("Level4", {"CLASSIC", 3, -1.8f});
    Ball()->transform()->SetPosition(c.to);
    Seconds(1.5f);
    Click(kLost + "/Panel/RestartButton");
    EXPECT_EQ(rt().activeSceneName(), "Level4");
    EXPECT_FALSE(Shown(kLost));
    EXPECT_EQ(rt().timeScale(), 1);
  }
}

TEST_F(PlayingScreenTest, ALevelOfTwoBallsCountsThemHome) {
  WriteLevel("Level4", {"CLASSIC", 0.5f});
  auto file = assets.path() / "scenes/Level4.json";
  Json scene = Json::parse(std::ifstream(file));
  scene["objects"].push_back({{"prefab", "Ball"}, {"transform", {{"position", {1.5, 4}}}}});
  scene["objects"].push_back(
      {{"name", "Target"}, {"components", {{{"type", "TargetScore"}, {"levelGoal", 2}}}}});
  std::ofstream(file) << scene.dump(1);
  Open("Level4");
  panel = rt().FindObjectOfType<PlayingPanel>();
  EXPECT_TRUE(Shown(S + "BallCount"));
  EXPECT_EQ(TextOf(S + "BallCount/Label"), "0/2");
  ASSERT_TRUE(d->harness.StepUntil([&] { return TargetScore::countdownGoal == 1; }, 300));
  Step();
  EXPECT_EQ(TextOf(S + "BallCount/Label"), "1/2");
  EXPECT_FALSE(panel->finished());
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 300));
  Step();
  EXPECT_EQ(TextOf(S + "BallCount/Label"), "2/2");
  // The scratch levels end at Level5, so only the note's first line is of interest here.
  EXPECT_EQ(TextOf(kDone + "/Panel/ClassicNote").find("Both balls are home.\n"), 0u);

  OpenLevel("Level5");  // one ball: no count
  EXPECT_FALSE(Shown(S + "BallCount"));
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  EXPECT_EQ(TextOf(kDone + "/Panel/ClassicNote").find("The ball is home.\n"), 0u);
}

TEST_F(PlayingScreenTest, TheLastLevelSaysSoAndItsNextButtonCheersAtTheLevelSelect) {
  for (const char* scene : {"MenuScene.json", "ModeScene.json"})
    std::filesystem::copy_file(testing_support::SourceAssets() / "scenes" / scene,
                               assets.path() / "scenes" / scene,
                               std::filesystem::copy_options::overwrite_existing);
  WriteLevel("Level1");
  OpenLevel("Level2");
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  EXPECT_EQ(TextOf(kDone + "/Panel/Title"), "All levels done!");
  EXPECT_EQ(TextOf(kDone + "/Panel/ClassicNote"), "The ball is home.\nThat was the last level!");
  EXPECT_EQ(TextOf(kDone + "/Panel/NextButton/Label"), "Level select");
  Click(kDone + "/Panel/NextButton");
  ASSERT_EQ(rt().activeSceneName(), "MenuScene");
  EXPECT_TRUE(Shown("Canvas/CheerNote"));
  EXPECT_TRUE(Shown("Canvas/Levels/Level2/Check"));
  d->MaybeSave("level-select-all-done");
  // Once: the next visit is a plain level select.
  Click("Canvas/BackButton");
  Click("Canvas/ClassicCard");
  EXPECT_FALSE(Shown("Canvas/CheerNote"));

  OpenLevel("Level1");  // not the last: the usual words
  EventManager::FinishLevel(GameManager::playingLevel);
  Step();
  EXPECT_EQ(TextOf(kDone + "/Panel/Title"), "Level complete!");
}

// The count-in and the countdown sit on plates in the top bar, where they hide nothing of
// the level: under the level label (moved up for them), clear of every button.
TEST_F(PlayingScreenTest, TheTimersDigitsSitOnPlatesInTheTopBarClearOfItsButtons) {
  WriteLevel("Level4", {"COUNTDOWN"});
  Open("Level4");
  const engine::Rect bar = Find(S + "TopBar")->GetComponent<engine::RectTransform>()->rect();
  auto meets = [](const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
  };
  auto check = [&](const std::string& digits) {
    SCOPED_TRACE(digits);
    engine::SceneObject* o = Find(digits);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    const engine::Rect r = o->GetComponent<engine::RectTransform>()->rect();
    EXPECT_GE(r.y, bar.y);
    EXPECT_LE(r.y + r.height, bar.y + bar.height);
    for (engine::Transform* child : Find(S + "TopBar")->transform()->children()) {
      engine::SceneObject* piece = child->sceneObject();
      if (!piece->activeSelf()) continue;
      EXPECT_FALSE(meets(r, piece->GetComponent<engine::RectTransform>()->rect())) << piece->name;
    }
    auto* plate = o->GetComponent<engine::Image>();
    ASSERT_NE(plate, nullptr);
    EXPECT_GE(plate->color.a, 0.8f);
  };
  check(S + "Timer/CountIn");
  Seconds(3.5f);
  check(S + "Timer/Counter");
}

// Another program holds the settings store when the level is finished: the playing
// screen says progress is not saved yet until the store is free again and the finish is
// stored.
TEST_F(PlayingScreenTest, AFinishNotYetSavedIsToldUntilItIsStored) {
  const std::string note = S + "UnsavedProgress";
  OpenLevel("Level4", {"CLASSIC", 0.5f});
  Step();
  EXPECT_FALSE(Shown(note));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(rt().settings().file().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_TRUE(d->harness.StepUntil([&] { return panel->finished(); }, 300));
  Step(2);  // the finish's commit fails; the next frame shows the line
  EXPECT_TRUE(Shown(note));
  EXPECT_EQ(TextOf(note + "/Label"), UnsavedProgressNote::kRetrying);
  d->MaybeSave("unsaved_progress");
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The next commit comes after a pause that keeps a held store from stalling frames.
  for (int i = 0; i < 60 && Shown(note); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Step();
  }
  EXPECT_FALSE(Shown(note));
  engine::SettingsStore fresh(rt().settings().file());
  EXPECT_EQ(fresh.GetInt("CompletedCLASSIC4", 0), 1);
}

}  // namespace

namespace {

// A recorded solution of one stroke from a to b for the scratch assets.
void WriteSolution(const testing_support::ScratchAssets& assets, const std::string& level,
                   engine::Vector2 a, engine::Vector2 b) {
  Json events = Json::array({{{"frame", 5}, {"action", "press"}, {"x", a.x}, {"y", a.y}},
                             {{"frame", 6}, {"action", "move"}, {"x", b.x}, {"y", b.y}},
                             {{"frame", 9}, {"action", "release"}, {"x", b.x}, {"y", b.y}}});
  assets.Write("solutions/" + level + ".json", Json{{"format", "scribball-replay"},
                                                    {"version", 1},
                                                    {"scene", level},
                                                    {"outcome", "finished"},
                                                    {"settle", 10},
                                                    {"events", events}}
                                                   .dump());
}

}  // namespace

// The hint in the classic mode: its button shows at once, and a press lays faint dots
// along the recorded solution's stroke that fade and are gone after a few seconds. A
// level without a recorded solution has no button.
TEST_F(PlayingScreenTest, TheHintLaysTheSolutionsStrokeOutInFadingDots) {
  WriteSolution(assets, "Level4", {-1, 0}, {1, -1});
  OpenLevel("Level4");
  const std::string button = S + "TopBar/HintButton";
  ASSERT_TRUE(Shown(button));
  Click(button);
  auto dots = [&] {
    std::vector<engine::SceneObject*> found;
    for (engine::SceneObject* o : rt().AllObjects(false))
      if (!o->IsDestroyed() && o->name == "Hint Dot") found.push_back(o);
    return found;
  };
  ASSERT_GE(dots().size(), 10u);
  for (engine::SceneObject* dot : dots()) {
    engine::Vector3 p = dot->transform()->position();
    EXPECT_NEAR(p.y, -0.5f * (p.x + 1), 1e-3f);  // on the stroke
    EXPECT_GE(p.x, -1.001f);
    EXPECT_LE(p.x, 1.001f);
  }
  const float faint = dots()[0]->GetComponent<engine::SpriteRenderer>()->color.a;
  EXPECT_LE(faint, 0.5f);
  Seconds(3.5f);
  ASSERT_FALSE(dots().empty());
  EXPECT_LT(dots()[0]->GetComponent<engine::SpriteRenderer>()->color.a, faint);  // fading
  Seconds(1);
  EXPECT_TRUE(dots().empty());

  OpenLevel("Level5");  // no recorded solution
  EXPECT_FALSE(Shown(button));
}

// In the countdown mode the hint waits until the player has lost the level once: then it
// is there for the level's next try.
TEST_F(PlayingScreenTest, InTheCountdownTheHintComesAfterTheLevelWasLost) {
  WriteSolution(assets, "Level4", {-1, 0}, {1, -1});
  OpenLevel("Level4", {"COUNTDOWN"});
  const std::string button = S + "TopBar/HintButton";
  EXPECT_FALSE(Shown(button));
  Seconds(3 + 30 + 0.5f);
  ASSERT_TRUE(panel->gameOver());
  Click(kOver + "/Panel/RestartButton");
  Step();
  EXPECT_TRUE(Shown(button));
}

// The result window of the countdown says what each star needed, from the timer's
// thresholds.
TEST_F(PlayingScreenTest, TheResultWindowSaysTheSecondsEachStarNeeded) {
  OpenLevel("Level4", {"COUNTDOWN", 0.5f});
  Seconds(3 + 1);
  ASSERT_TRUE(panel->finished());
  Step();
  EXPECT_EQ(TextOf(kStars + "/Need0"), "in time");
  EXPECT_EQ(TextOf(kStars + "/Need1"), "10 s left");
  EXPECT_EQ(TextOf(kStars + "/Need2"), "20 s left");
  EXPECT_TRUE(Shown(kStars + "/Need2"));
}

// A press during the count-in draws nothing and says so plainly, until the level starts.
TEST_F(PlayingScreenTest, APressDuringTheCountInSaysDrawingOpensWithTheLevel) {
  OpenLevel("Level4", {"COUNTDOWN"});
  const std::string note = S + "Timer/EarlyPress";
  EXPECT_FALSE(Shown(note));
  Stroke({-1, 0}, {1, 0});
  EXPECT_TRUE(Shown(note));
  EXPECT_EQ(Scribbles(), 0);
  Seconds(3);  // the count-in ends
  EXPECT_FALSE(Shown(note));
  Stroke({-1, 0}, {1, 0});
  EXPECT_FALSE(Shown(note));
  EXPECT_EQ(Scribbles(), 1);
}

// Level 1's hand draws the stroke over and over until the first press that reaches the
// game; a press on a button leaves it.
TEST_F(PlayingScreenTest, TheTutorialHandDrawsUntilTheFirstPressOnTheLevel) {
  WriteLevel("Level4");
  auto file = assets.path() / "scenes/Level4.json";
  Json scene = Json::parse(std::ifstream(file));
  scene["objects"].push_back(
      {{"prefab", "TutorialHand"},
       {"components", {{{"type", "TutorialHint"}, {"path", {{-2, 1}, {2, -1}}}}}}});
  std::ofstream(file) << scene.dump(1);
  Open("Level4");
  engine::SceneObject* hand = Find("Tutorial/Hand");
  ASSERT_NE(hand, nullptr);
  auto* trail = Find("Tutorial")->GetComponent<engine::LineRenderer>();
  Seconds(0.3f + 0.8f);  // the press, then half the drag
  EXPECT_TRUE(hand->activeInHierarchy());
  EXPECT_NEAR(hand->transform()->position().x, 0, 0.15f);
  EXPECT_NEAR(hand->transform()->position().y, 0, 0.1f);
  ASSERT_GT(trail->positionCount(), 1);
  EXPECT_NEAR(trail->GetPosition(0).x, -2, 1e-4f);
  Seconds(0.8f + 1.2f + 0.1f);  // the rest of the drag, the rest, and begun again
  EXPECT_NEAR(hand->transform()->position().x, -2, 0.05f);
  Click(S + "TopBar/UndoButton");
  EXPECT_TRUE(hand->activeInHierarchy());
  Stroke({-1, 0}, {1, 0});
  EXPECT_FALSE(hand->activeInHierarchy());
}
