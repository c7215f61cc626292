// The countdown timer on its own: the count-in and countdown labels second by second,
// the level-start and game-over events, the star thresholds and the stored rating.
#include <gtest/gtest.h>

#include "engine/storage/settings_store.hpp"
#include "game/screens/time_window.hpp"
#include "tests/game/screens/screen_scene.hpp"

using namespace game;
using screen_tests::Json;

namespace {

class TimeWindowTest : public screen_tests::ScreenTest {
 protected:
  // A timer with its two labels; the game manager in the given mode.
  void OpenTimer(float startDelay, float countDown, std::vector<int> stars = {0, 0},
                 const std::string& mode = "COUNTDOWN") {
    Write("Level7",
          Json::array(
              {{{"name", "Main Camera"},
                {"tag", "MainCamera"},
                {"components", {{{"type", "Camera"}}}}},
               {{"name", "GameManager"},
                {"components", {{{"type", "GameManager"}, {"playMode", mode}}}}},
               {{"name", "Canvas"},
                {"components", {{{"type", "Canvas"}}}},
                {"children",
                 {{{"name", "Timer"},
                   {"components",
                    {{{"type", "TimeWindow"},
                      {"delayTimeTxt", "Canvas/Timer/CountIn"},
                      {"timeCounterTxt", "Canvas/Timer/Counter"},
                      {"startDelayTime", startDelay},
                      {"countDownTime", countDown},
                      {"starLevel", stars}}}},
                   {"children",
                    {{{"name", "CountIn"},
                      {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}},
                     {{"name", "Counter"},
                      {"active", false},
                      {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}}}}}}}}}}}}));
    EventManager::onStartLevel.Subscribe(this, token, [this] { events.push_back(Now("start")); });
    EventManager::onGameOver.Subscribe(this, token, [this] { events.push_back(Now("gameover")); });
    Open("Level7");
    timer = rt().FindObjectOfType<TimeWindow>();
    ASSERT_NE(timer, nullptr);
  }
  std::string Now(const std::string& what) {
    return what + "@" + std::to_string(static_cast<int>(rt().time() + 0.5));
  }
  // Steps whole frames for the given seconds, noting every label value as it appears.
  void Watch(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Note("Canvas/Timer/CountIn", countIn);
      Note("Canvas/Timer/Counter", counter);
      Step();
    }
  }
  void Note(const std::string& path, std::vector<std::string>& seen) {
    if (!Shown(path)) return;
    std::string t = TextOf(path);
    if (seen.empty() || seen.back() != t) seen.push_back(t);
  }

  const int tokenValue = 0;
  const void* token = &tokenValue;
  TimeWindow* timer = nullptr;
  std::vector<std::string> countIn, counter, events;
};

TEST_F(TimeWindowTest, CountsInThenDownAndEndsTheLevelAtZero) {
  struct Case {
    float startDelay, countDown;
    std::vector<std::string> countIn, counter, events;
  };
  const Case cases[] = {
      {3, 5, {"3", "2", "1"}, {"5", "4", "3", "2", "1"}, {"start@3", "gameover@8"}},
      {1, 2, {"1"}, {"2", "1"}, {"start@1", "gameover@3"}},
      // A count-in of 0 or less still takes one second; it shows its value once.
      {0, 2, {"0"}, {"2", "1"}, {"start@1", "gameover@3"}},
      {-2, 1, {"-2"}, {"1"}, {"start@1", "gameover@2"}},
      // Fractions show as such; zero and below are never shown in the countdown.
      {2, 2.5f, {"2", "1"}, {"2.5", "1.5", "0.5"}, {"start@2", "gameover@5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.startDelay);
    screen_tests::ResetState();
    countIn.clear(), counter.clear(), events.clear();
    d.reset();
    OpenTimer(c.startDelay, c.countDown);
    Watch(c.startDelay + c.countDown + 3);
    EXPECT_EQ(countIn, c.countIn);
    EXPECT_EQ(counter, c.counter);
    EXPECT_EQ(events, c.events);
    EXPECT_FALSE(Shown("Canvas/Timer/CountIn"));
    EXPECT_FALSE(Shown("Canvas/Timer/Counter"));  // hidden at time-out
  }
}

TEST_F(TimeWindowTest, TheSecondsLeftAtTheFinishGiveTheStars) {
  struct Case {
    float finishAt;  // seconds after the level start
    int remain, star;
  };
  // 30 seconds, thresholds {10, 20}: both comparisons inclusive.
  const Case cases[] = {
      {0.5f, 30, 2},  {10.5f, 20, 2}, {11.5f, 19, 1}, {18.5f, 12, 1},
      {20.5f, 10, 1}, {21.5f, 9, 0},  {29.5f, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.finishAt);
    screen_tests::ResetState();
    events.clear();
    d.reset();
    OpenTimer(1, 30, {10, 20});
    Watch(1 + c.finishAt);
    EventManager::FinishLevel(7);
    EXPECT_EQ(GameManager::remainTime, c.remain);
    EXPECT_EQ(Stored("Star7"), c.star);
    // The counter keeps its last number and no game over follows.
    std::string last = TextOf("Canvas/Timer/Counter");
    Watch(40);
    EXPECT_EQ(TextOf("Canvas/Timer/Counter"), last);
    EXPECT_EQ(events, std::vector<std::string>{"start@1"});
  }
}

TEST_F(TimeWindowTest, DefaultThresholdsGiveThreeStarsAndTheStoredRatingIsTheBest) {
  OpenTimer(1, 30);
  engine::Settings::SetInt("Star7", 0);  // an earlier, slower finish
  EXPECT_EQ(timer->StarValue(0), 2);     // {0, 0}: every finish gets three stars
  Watch(1.5f);
  EventManager::FinishLevel(7);
  EXPECT_EQ(timer->earnedStar(), 2);
  EXPECT_EQ(Stored("Star7"), 2);  // a better rating replaces a worse one
  // The same level again, slower: it earns one star, the level keeps its three.
  ASSERT_EQ(d->harness.LoadScene("Level7"), "");
  timer = rt().FindObjectOfType<TimeWindow>();
  timer->starLevel = {10, 20};
  Watch(1 + 25.5f);
  EventManager::FinishLevel(7);
  EXPECT_EQ(timer->earnedStar(), 0);
  EXPECT_EQ(Stored("Star7"), 2);
}

// Another instance of the game on the same data folder stored three stars after this one
// opened the store: this one's slower finish keeps them.
TEST_F(TimeWindowTest, ABetterRatingAnotherInstanceStoredMeanwhileStays) {
  OpenTimer(1, 30, {10, 20});
  EXPECT_EQ(Stored("Star7"), -1);
  const std::filesystem::path file = rt().settings().file();
  {
    engine::SettingsStore other(file);
    other.SetInt("Star7", 2);
    ASSERT_TRUE(other.Commit());
  }
  Watch(1 + 15.5f);
  EventManager::FinishLevel(7);
  EXPECT_EQ(timer->earnedStar(), 1);
  Step();
  EXPECT_EQ(Stored("Star7"), 2);
  engine::SettingsStore fresh(file);
  EXPECT_EQ(fresh.GetInt("Star7", -1), 2);
}

TEST_F(TimeWindowTest, AFinishDuringTheCountInRatesZeroSecondsAndStillStartsTheLevel) {
  OpenTimer(3, 30, {10, 20});
  Watch(1);
  EventManager::FinishLevel(7);
  EXPECT_EQ(GameManager::remainTime, 0);
  EXPECT_EQ(Stored("Star7"), 0);
  Watch(40);
  EXPECT_EQ(events, std::vector<std::string>{"start@3"});
  EXPECT_EQ(counter, std::vector<std::string>{"30"});
}

TEST_F(TimeWindowTest, ASecondFinishKeepsTheResultAndOneAfterTheTimeOutHadNoTimeLeft) {
  OpenTimer(1, 30, {10, 20});
  Watch(1.5f);
  EventManager::FinishLevel(7);
  EXPECT_EQ(Stored("Star7"), 2);
  Watch(25);
  EventManager::FinishLevel(7);  // the replay of a finished level, reported again
  EXPECT_EQ(Stored("Star7"), 2);
  EXPECT_EQ(GameManager::remainTime, 30);

  // Out of time, only a rewarded video can finish the level (the playing screen holds the
  // ball still): no time was left, and that is what it is rated.
  screen_tests::ResetState();
  d.reset();
  OpenTimer(1, 2, {10, 20});
  Watch(4);
  ASSERT_TRUE(timer->timedOut());
  EventManager::FinishLevel(7);
  EXPECT_EQ(GameManager::remainTime, 0);
  EXPECT_EQ(timer->earnedStar(), 0);
  EXPECT_EQ(Stored("Star7"), 0);
}

TEST_F(TimeWindowTest, InTheClassicModeTheTimerStoresNoRating) {
  OpenTimer(1, 30, {10, 20}, "CLASSIC");
  engine::Settings::SetInt("Star7", 2);
  Watch(20);
  EventManager::FinishLevel(7);
  EXPECT_EQ(Stored("Star7"), 2);
  EXPECT_EQ(EventManager::onFinishedLevel.Count(), 1u);  // only the game manager listens
}

}  // namespace
