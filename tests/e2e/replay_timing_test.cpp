// Replay files read strictly, written and read back unchanged; a level's solution plays
// from the level start, so it serves a level that starts at once and one that starts
// after a countdown's count-in.
#include <gtest/gtest.h>

#include "app/replay.hpp"
#include "app/replay_file.hpp"
#include "app/run_loop.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "tests/support/harness.hpp"

using namespace app;
using engine::PlayOutcome;
using engine::ReplayOutcome;
using testing_support::Harness;

namespace {

// Stands in for a level: reports the level start in a chosen frame and the finish (or
// game over) a number of frames later.
class LevelProbe : public engine::Component {
  SCRIBBALL_TYPE(LevelProbe)
 public:
  static void Describe(engine::TypeBuilder<LevelProbe>&) {}
  uint64_t startAt = 1, endAfter = 0;
  bool gameOver = false;
  uint64_t started = 0;
  void Update() override {
    uint64_t frame = engine::Time::frameCount();
    if (frame == startAt) {
      ReplayOutcome::LevelStarted();
      started = frame;
    }
    if (endAfter && started && frame == started + endAfter) {
      if (gameOver)
        ReplayOutcome::GameOver();
      else
        ReplayOutcome::LevelFinished();
    }
  }
};

// A level's solution as the shipped ones are: version 1, so it ends at the outcome.
Replay Solution() {
  Replay r;
  r.version = 1;
  r.scene = "Level1";
  r.outcome = PlayOutcome::FINISHED;
  r.settle = 50;
  r.events = {{1, 0, PointerAction::PRESS, -1, 2},
              {1, 1, PointerAction::MOVE, -0.5f, 2},
              {1, 2, PointerAction::MOVE, 0, 1.75f},
              {1, 10, PointerAction::RELEASE, 0.5f, 1.5f}};
  return r;
}

struct Outcome {
  uint64_t frames;
  Replay recorded;
  Verdict verdict;
};

// Plays a replay against a level whose start comes in the given frame.
Outcome PlayAgainstLevel(const Replay& replay, uint64_t levelStartFrame, uint64_t endAfter,
                         bool gameOver = false) {
  ReplayOutcome::Reset();
  Harness h;
  auto* probe = h.Create("Level")->AddComponent<LevelProbe>();
  probe->startAt = levelStartFrame;
  probe->endAfter = endAfter;
  probe->gameOver = gameOver;
  auto headless = engine::CreateHeadlessBackend({});
  engine::Backend& backend = *headless;
  backend.Attach(h.runtime());
  InputBridge input;
  ReplayPlayer player(replay);
  ReplayRecorder recorder(replay.scene, replay.mode);
  uint64_t frames = RunFrames(h.runtime(), backend, input, &player, &recorder, 10000);
  return {frames, recorder.Finish(h->frameCount()),
          Judge(player, "solution.json", h->frameCount())};
}

}  // namespace

TEST(ReplayFileTest, WrittenReplaysReadBackUnchanged) {
  Replay r = Solution();
  r.version = 2;
  r.mode = "countdown";
  r.frames = 212;
  r.screenWidth = 540;
  r.screenHeight = 960;
  r.frameTimes = {{0, 0, {0.0166712f, 0.0333501f, 0.1f / 3, 1e-6f}},
                  {0, 9, std::vector<float>(20, 0.017f)},
                  {2, 3, {0.25f}}};
  r.events.insert(r.events.begin(), {0, 7, PointerAction::MOVE, 3.25f, -4.5f});
  r.events.push_back({2, 0, PointerAction::PRESS, 0.123456791f, -0.0001f});
  r.events.push_back({2, 1, PointerAction::MOVE, 1.0f / 3, -2.71828175f});
  std::string text = ReplayFile::Format(r);
  Replay back = ReplayFile::Parse(text, "r.json");
  EXPECT_EQ(back.version, 2);
  EXPECT_EQ(back.scene, "Level1");
  EXPECT_EQ(back.mode, "countdown");
  EXPECT_EQ(back.outcome, PlayOutcome::FINISHED);
  EXPECT_EQ(back.settle, 50u);
  EXPECT_EQ(back.frames, 212u);
  EXPECT_EQ(back.screenWidth, 540);
  EXPECT_EQ(back.screenHeight, 960);
  EXPECT_EQ(back.frameTimes, r.frameTimes);  // every float exactly
  EXPECT_EQ(back.events, r.events);
  EXPECT_EQ(ReplayFile::Format(back), text);

  // A file of the first version reads as it did and ends at its first outcome.
  Replay old = ReplayFile::Parse(
      R"({"format": "scribball-replay", "version": 1, "scene": "Level1", "outcome": "finished",
          "settle": 5, "events": [{"frame": 2, "levelStart": 1, "action": "press", "x": 0.1235, "y": 2}]})",
      "old.json");
  EXPECT_EQ(old.version, 1);
  EXPECT_FALSE(old.wholeSession());
  EXPECT_EQ(old.events, (std::vector<ReplayEvent>{{1, 2, PointerAction::PRESS, 0.1235f, 2}}));
  EXPECT_TRUE(old.frameTimes.empty());
}

// A recording that ran longer than a replay holds is never written as a file that cannot
// be read back: a long wait after the last event is cut, an event beyond it is refused.
TEST(ReplayFileTest, ARecordingIsSavedOnlyAsAReplayThatReadsBack) {
  testing_support::TempDir dir;
  auto file = dir.path() / "long.json";
  std::string error;
  Replay r = Solution();
  r.settle = ReplayFile::kMaxFrame * 3;
  ASSERT_TRUE(ReplayFile::Save(r, file, error)) << error;
  EXPECT_EQ(ReplayFile::Read(file).settle, ReplayFile::kMaxFrame);
  r.events.back().frame = ReplayFile::kMaxFrame + 1;
  EXPECT_FALSE(ReplayFile::Save(r, file, error));
  EXPECT_NE(error.find("beyond the 216000 frames a replay holds"), std::string::npos) << error;
  EXPECT_EQ(ReplayFile::Read(file).settle, ReplayFile::kMaxFrame);  // the old file stays
}

TEST(ReplayFileTest, FaultsNameTheFileAndJsonPath) {
  const std::string head =
      R"("format": "scribball-replay", "version": 1, "scene": "Level1", "outcome": "finished")";
  auto with = [&](const std::string& rest) { return "{" + head + rest + "}"; };
  auto with2 = [&](const std::string& rest) {
    std::string h2 = head;
    h2.replace(h2.find("\"version\": 1"), 12, "\"version\": 2");
    return "{" + h2 + rest + "}";
  };
  struct Case {
    std::string text;
    std::string error;
  };
  std::vector<Case> cases{
      {"[]", "r.json: /: expected a replay object, got an array"},
      {R"({"version": 1e999})", "r.json: malformed JSON: number overflow parsing '1e999'"},
      {"{\"version\": 1}", "r.json: /: a replay needs \"format\": \"scribball-replay\""},
      {with(""), "r.json: /: a replay needs \"events\""},
      {with(R"(, "events": {})"), "r.json: /events: expected an array, got an object"},
      {with(R"(, "events": [], "extra": 1)"), "r.json: /extra: unknown key \"extra\""},
      {R"({"format": "other", "version": 1})", "r.json: /format: expected \"scribball-replay\""},
      {R"({"format": "scribball-replay", "version": "1"})",
       "r.json: /version: expected a whole number, got a text"},
      {R"({"format": "scribball-replay", "version": 1, "scene": "../etc"})",
       "r.json: /scene: not a scene name"},
      {R"({"format": "scribball-replay", "version": 1, "outcome": "won"})",
       "r.json: /outcome: expected \"finished\", \"gameover\" or \"none\""},
      {R"({"format": "scribball-replay", "version": 1, "mode": "arcade"})",
       "r.json: /mode: expected \"classic\" or \"countdown\""},
      {with(R"(, "settle": 1.5, "events": [])"),
       "r.json: /settle: expected a whole number, got a number"},
      {with(R"(, "events": [1])"), "r.json: /events/0: expected an event object, got an integer"},
      {with(R"(, "events": [{"frame": 1, "action": "tap", "x": 0, "y": 0}])"),
       "r.json: /events/0/action: expected \"press\", \"move\" or \"release\", got \"tap\""},
      {with(R"(, "events": [{"frame": 1, "action": "press", "x": 0}])"),
       "r.json: /events/0: an event needs \"x\" and \"y\""},
      {with(R"(, "events": [{"action": "press", "x": 0, "y": 0}])"),
       "r.json: /events/0: an event needs a \"frame\""},
      {with(R"(, "events": [{"frame": 1, "action": "press", "x": 1e300, "y": 0}])"),
       "r.json: /events/0/x: a coordinate out of range"},
      // An hour of frames bounds a replay: one event far out kept a run going for days.
      {with(R"(, "events": [{"frame": 100000000, "action": "press", "x": 0, "y": 0}])"),
       "r.json: /events/0/frame: more than 216000"},
      {with(R"(, "settle": 216001, "events": [])"), "r.json: /settle: more than 216000"},
      {with(
           R"(, "events": [{"frame": 1, "levelStart": 20000, "action": "press", "x": 0, "y": 0}])"),
       "r.json: /events/0/levelStart: more than 10000"},
      {with(R"(, "events": [{"frame": 5, "action": "press", "x": 0, "y": 0},
                            {"frame": 4, "action": "release", "x": 0, "y": 0}])"),
       "r.json: /events/1: events out of order: each event must come at or after the one before "
       "it"},
      {with(R"(, "events": [{"frame": 5, "levelStart": 1, "action": "press", "x": 0, "y": 0},
                            {"frame": 9, "action": "release", "x": 0, "y": 0}])"),
       "r.json: /events/1: events out of order: each event must come at or after the one before "
       "it"},
      {R"({"format": "scribball-replay", "version": 3})",
       "r.json: /version: version 3 is not a replay version this scribball reads (1 to 2)"},
      {with(R"(, "frameTimes": [{"frame": 0, "seconds": [0.02]}], "events": [])"),
       "r.json: /frameTimes: needs \"version\": 2"},
      {with2(R"(, "frameTimes": [{"frame": 0, "seconds": [0.02, -1]}], "events": [])"),
       "r.json: /frameTimes/0/seconds/1: a frame time out of range (0 to 10 seconds)"},
      {with2(R"(, "frameTimes": [{"frame": 0, "seconds": []}], "events": [])"),
       "r.json: /frameTimes/0/seconds: a run needs at least one frame time"},
      {with2(R"(, "frameTimes": [{"seconds": [0.02]}], "events": [])"),
       "r.json: /frameTimes/0: a frame time run needs a \"frame\""},
      {with2(
           R"(, "frameTimes": [{"frame": 0, "seconds": [0.02, 0.02]}, {"frame": 1, "seconds": [0.1]}],
                 "events": [])"),
       "r.json: /frameTimes/1: frame time runs out of order or overlapping"},
      {with2(R"(, "frameTimes": [{"frame": 0, "seconds": ["x"]}], "events": [])"),
       "r.json: /frameTimes/0/seconds/0: expected a number, got a text"},
      {with2(R"(, "screen": [540], "events": [])"),
       "r.json: /screen: expected [width, height] in pixels"},
      {with2(R"(, "screen": [0, 960], "events": [])"), "r.json: /screen: a screen of no pixels"},
      {with2(R"(, "frames": -1, "events": [])"),
       "r.json: /frames: expected a whole number of 0 or more, got a negative one"},
      {with(R"(, "events": [], "settle": 1, "settle": 2)"),
       "r.json: /settle: key \"settle\" given twice in one object"},
      {with(R"(, "events": [{"frame": 1, "action": "press", "x": 0, "y": 0, "x": 1}])"),
       "r.json: /events/0/x: key \"x\" given twice in one object"},
      // Refused at the ninth bracket, before the rest of the file is read.
      {with(R"(, "events": [[[[[[[[[[[[]]]]]]]]]]]])"),
       "r.json: /events/0/0/0/0/0/0/0: nested deeper than 8 levels"},
      {"{\"scene\": \"Level\xc0\xafx\"}",
       "r.json: malformed JSON: parse error at line 1, column 17: syntax error while parsing "
       "value - invalid string: ill-formed "
       "UTF-8 byte; last read: '\"Level\\xc0'"},
  };
  for (auto& c : cases) {
    try {
      ReplayFile::Parse(c.text, "r.json");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const engine::LoadError& e) {
      EXPECT_EQ(std::string(e.what()), c.error);
    }
  }
  EXPECT_THROW(ReplayFile::Parse(std::string(ReplayFile::kMaxBytes + 1, ' '), "r.json"),
               engine::LoadError);
  // The largest file of nothing but brackets fails at once, not after building a tree.
  std::string brackets(ReplayFile::kMaxBytes / 2, '[');
  brackets += std::string(ReplayFile::kMaxBytes / 2, ']');
  try {
    ReplayFile::Parse(brackets, "r.json");
    ADD_FAILURE() << "accepted";
  } catch (const engine::LoadError& e) {
    EXPECT_EQ(std::string(e.what()), "r.json: /0/0/0/0/0/0/0/0: nested deeper than 8 levels");
  }
}

TEST(ReplayTimingTest, ASolutionPlaysFromTheLevelStartInEitherMode) {
  Replay solution = Solution();
  // Classic: the level starts in the first frame. Countdown: after a 3 s count-in.
  Outcome classic = PlayAgainstLevel(solution, 1, 40);
  Outcome countdown = PlayAgainstLevel(solution, 181, 40);
  for (Outcome* o : {&classic, &countdown}) {
    EXPECT_TRUE(o->verdict.passed) << o->verdict.message;
    EXPECT_EQ(o->recorded.events, solution.events);
    EXPECT_EQ(o->recorded.outcome, PlayOutcome::FINISHED);
    EXPECT_EQ(o->recorded.settle,
              29u);  // the release reached frame start + 11, the finish start + 40
  }
  EXPECT_EQ(classic.frames, 41u);
  EXPECT_EQ(countdown.frames, 221u);
  EXPECT_EQ(countdown.verdict.message,
            "replay solution.json: reached \"finished\" at frame 221 as expected (4 of 4 events "
            "played; level "
            "started at frame 181)");
}

TEST(ReplayTimingTest, VerdictsThatFailSayWhereTheReplayStood) {
  Outcome gameOver = PlayAgainstLevel(Solution(), 1, 20, true);
  EXPECT_FALSE(gameOver.verdict.passed);
  EXPECT_EQ(gameOver.verdict.message,
            "replay solution.json: expected \"finished\", reached \"gameover\" at frame 21 (4 of 4 "
            "events played; "
            "level started at frame 1)");

  // Nothing finishes: the run ends after the settle frames that follow the last event.
  Outcome nothing = PlayAgainstLevel(Solution(), 1, 0);
  EXPECT_FALSE(nothing.verdict.passed);
  EXPECT_EQ(nothing.frames, 12u + 50u);
  EXPECT_NE(nothing.verdict.message.find("reached nothing by frame 62"), std::string::npos);

  // The level never starts: its events wait, and the verdict says so.
  Replay expectNone = Solution();
  expectNone.outcome = PlayOutcome::NONE;
  ReplayOutcome::Reset();
  Harness h;
  auto headless = engine::CreateHeadlessBackend({});
  engine::Backend& backend = *headless;
  backend.Attach(h.runtime());
  InputBridge input;
  ReplayPlayer player(expectNone);
  EXPECT_EQ(RunFrames(h.runtime(), backend, input, &player, nullptr, 300), 300u);
  Verdict v = Judge(player, "solution.json", h->frameCount());
  EXPECT_FALSE(v.passed);
  EXPECT_NE(v.message.find("(0 of 4 events played; no level start reported)"), std::string::npos)
      << v.message;
}

namespace {

// Reports level starts and outcomes at moments of game time, as a countdown does: so
// when they come depends on every frame's time step.
class SessionProbe : public engine::Component {
  SCRIBBALL_TYPE(SessionProbe)
 public:
  static void Describe(engine::TypeBuilder<SessionProbe>&) {}
  enum Kind { START, FINISH, GAMEOVER };
  std::vector<std::pair<double, Kind>> script;
  size_t next = 0;
  void Update() override {
    while (next < script.size() && engine::Time::time() >= script[next].first) {
      Kind k = script[next++].second;
      if (k == START) ReplayOutcome::LevelStarted();
      if (k == FINISH) ReplayOutcome::LevelFinished();
      if (k == GAMEOVER) ReplayOutcome::GameOver();
    }
  }
};

// The headless backend with frames as uneven as a busy window's: late frames that run
// two fixed steps and a stall of half a second.
class UnevenBackend : public engine::Backend {
 public:
  UnevenBackend() : inner_(engine::CreateHeadlessBackend({})) {}
  void Attach(engine::Runtime& rt) override { inner_->Attach(rt); }
  bool PollEvents(engine::Runtime& rt) override { return inner_->PollEvents(rt); }
  float NextFrameTime() override {
    ++n_;
    if (n_ == 9) return 0.5f;
    return n_ % 4 == 0 ? 0.0412f : 0.0161f + 0.0003f * static_cast<float>(n_ % 3);
  }
  void Present(engine::Runtime& rt) override { inner_->Present(rt); }
  bool SaveScreenshot(engine::Runtime& rt, const std::filesystem::path& f,
                      std::string& e) override {
    return inner_->SaveScreenshot(rt, f, e);
  }
  bool headless() const override { return true; }

 private:
  std::unique_ptr<engine::Backend> inner_;
  int n_ = 0;
};

struct Session {
  Replay replay;
  std::vector<double> times;  // game time after each frame
  Verdict verdict;
};

// A game over, a restart and a finish, at moments of game time. Recorded when a
// recording is given, else played back.
Session RunSession(engine::Backend& backend, const Replay* playback) {
  ReplayOutcome::Reset();
  Harness h;
  auto* probe = h.Create("Level")->AddComponent<SessionProbe>();
  probe->script = {{0.05, SessionProbe::START},
                   {0.6, SessionProbe::GAMEOVER},
                   {0.8, SessionProbe::START},
                   {1.1, SessionProbe::FINISH}};
  backend.Attach(h.runtime());
  InputBridge input;
  Session s;
  if (playback) {
    ReplayPlayer player(*playback);
    while (!player.over(h->frameCount()) && h->frameCount() < 200) {
      RunFrames(h.runtime(), backend, input, &player, nullptr, 1);
      s.times.push_back(h->time());
    }
    s.verdict = Judge(player, "session.json", h->frameCount(), true);
    return s;
  }
  ReplayRecorder recorder("Level1", "classic");
  for (int frame = 1; frame <= 60; ++frame) {
    // The pointer goes down in frame 2 and moves every frame; it goes on after the
    // finish, which the recording leaves out.
    if (frame == 2)
      input.Inject(h.runtime(), PointerAction::PRESS, {0, 0});
    else
      input.Inject(h.runtime(), PointerAction::MOVE, {0.25f * frame, 0.1f});
    RunFrames(h.runtime(), backend, input, nullptr, &recorder, 1);
    s.times.push_back(h->time());
  }
  s.replay = recorder.Finish(h->frameCount());
  return s;
}

}  // namespace

TEST(ReplayTimingTest, AWholeSessionOfUnevenFramesPlaysBackFrameForFrame) {
  UnevenBackend uneven;
  Session recorded = RunSession(uneven, nullptr);
  const Replay& r = recorded.replay;
  EXPECT_TRUE(r.wholeSession());
  EXPECT_EQ(r.outcome, PlayOutcome::FINISHED);  // the last outcome, not the game over
  ASSERT_GT(r.frames, 20u);
  EXPECT_EQ(r.events.size(), r.frames);  // one event a frame up to the finish, no more
  EXPECT_EQ(r.settle, 0u);
  EXPECT_EQ(r.events.back().levelStart, 2);
  size_t timed = 0;
  for (auto& run : r.frameTimes) timed += run.seconds.size();
  EXPECT_EQ(timed, r.frames);          // none of these frames lasted 1/60 s
  EXPECT_EQ(r.frameTimes.size(), 3u);  // broken by the two level starts

  // Through the file, on the steady headless backend.
  Replay back = ReplayFile::Parse(ReplayFile::Format(r), "session.json");
  auto headless = engine::CreateHeadlessBackend({});
  Session played = RunSession(*headless, &back);
  EXPECT_TRUE(played.verdict.passed) << played.verdict.message;
  ASSERT_EQ(played.times.size(), r.frames);
  for (size_t i = 0; i < played.times.size(); ++i)
    EXPECT_EQ(played.times[i], recorded.times[i]) << "frame " << i + 1;

  // Without its frame times the session runs differently, and the verdict says where.
  back.frameTimes.clear();
  auto steady = engine::CreateHeadlessBackend({});
  Session drifted = RunSession(*steady, &back);
  EXPECT_FALSE(drifted.verdict.passed);
  // (at 1/60 s a frame, the restart's level start has only just come when the events end)
  EXPECT_NE(drifted.verdict.message.find("expected \"finished\", reached \"gameover\""),
            std::string::npos)
      << drifted.verdict.message;
}
