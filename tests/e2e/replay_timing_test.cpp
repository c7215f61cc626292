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

Replay Solution() {
  Replay r;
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
  r.mode = "countdown";
  r.events.insert(r.events.begin(), {0, 7, PointerAction::MOVE, 3.25f, -4.5f});
  r.events.push_back({2, 0, PointerAction::PRESS, 0.123456f, -0.0001f});
  Replay back = ReplayFile::Parse(ReplayFile::Format(r), "r.json");
  EXPECT_EQ(back.scene, "Level1");
  EXPECT_EQ(back.mode, "countdown");
  EXPECT_EQ(back.outcome, PlayOutcome::FINISHED);
  EXPECT_EQ(back.settle, 50u);
  ASSERT_EQ(back.events.size(), r.events.size());
  for (size_t i = 0; i + 1 < r.events.size(); ++i) EXPECT_EQ(back.events[i], r.events[i]) << i;
  EXPECT_FLOAT_EQ(back.events.back().x, 0.1235f);  // written to 1/10000 of a unit
  EXPECT_EQ(ReplayFile::Format(back),
            ReplayFile::Format(ReplayFile::Parse(ReplayFile::Format(back), "r.json")));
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

TEST(ReplayTimingTest, ARecordingEndsWithTheFirstOutcome) {
  ReplayOutcome::Reset();
  Harness h;
  auto* probe = h.Create("Level")->AddComponent<LevelProbe>();
  probe->startAt = 3;
  probe->endAfter = 5;
  auto headless = engine::CreateHeadlessBackend({});
  engine::Backend& backend = *headless;
  backend.Attach(h.runtime());
  InputBridge input;
  ReplayRecorder recorder("Level1", "classic");
  for (int frame = 1; frame <= 20; ++frame) {
    // The pointer goes down in frame 2 (before the level start) and moves every frame.
    if (frame == 2)
      input.Inject(h.runtime(), PointerAction::PRESS, {0, 0});
    else
      input.Inject(h.runtime(), PointerAction::MOVE, {0.5f * frame, 0});
    RunFrames(h.runtime(), backend, input, nullptr, &recorder, 1);
  }
  Replay r = recorder.Finish(h->frameCount());
  EXPECT_EQ(r.outcome, PlayOutcome::FINISHED);
  EXPECT_EQ(r.mode, "classic");
  EXPECT_EQ(r.settle, 0u);
  ASSERT_EQ(r.events.size(), 8u);  // frames 1 to 8; the finish came in frame 8
  EXPECT_EQ(r.events[1], (ReplayEvent{0, 1, PointerAction::PRESS, 0, 0}));
  EXPECT_EQ(r.events[2],
            (ReplayEvent{0, 2, PointerAction::MOVE, 1.5f, 0}));  // frame 3: the start came after it
  EXPECT_EQ(r.events[3],
            (ReplayEvent{1, 0, PointerAction::MOVE, 2.0f, 0}));  // frame 4 counts from frame 3
  EXPECT_EQ(r.events.back(), (ReplayEvent{1, 4, PointerAction::MOVE, 4.0f, 0}));
}
