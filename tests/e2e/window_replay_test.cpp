// A session played in the real window, with late frames and long stalls (which the
// window's bound on catch-up steps cuts short), recorded and played back headless: the
// same outcome in the same frame and every body in the same place, to the last bit,
// across a "next level" and a restart. Needs a display (CI runs
// it under Xvfb); without one it is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <thread>

#include "app/input_bridge.hpp"
#include "app/replay.hpp"
#include "app/replay_file.hpp"
#include "app/run_loop.hpp"
#include "app/state_dump.hpp"
#include "engine/audio/audio_output.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/backend.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/replay_outcome.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using namespace app;
using engine::Json;
using engine::ReplayOutcome;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace {

// Every object with a rigid body, by its path: its transform and the body's run-time
// state (type, mass, velocity and the rest).
std::map<std::string, Json> Bodies(const Json& dump) {
  std::map<std::string, Json> out;
  std::function<void(const Json&, const std::string&)> walk = [&](const Json& objects,
                                                                  const std::string& at) {
    for (auto& o : objects) {
      std::string path = at + "/" + o.value("name", "");
      for (auto& c : o.value("components", Json::array()))
        if (c.value("type", "") == "Rigidbody2D")
          out[path] = Json{{"transform", o["transform"]}, {"state", c["state"]}};
      if (o.contains("children")) walk(o["children"], path);
    }
  };
  for (auto& scene : dump["scenes"]) walk(scene["objects"], scene.value("name", ""));
  return out;
}

Replay Solution(int level, int levelStart) {
  Replay r =
      ReplayFile::Read(SourceAssets() / "solutions" / ("Level" + std::to_string(level) + ".json"));
  for (auto& e : r.events) e.levelStart = levelStart;
  return r;
}

}  // namespace

TEST(WindowReplayTest, AWindowSessionWithLateFramesReplaysHeadlessExactly) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  testing_support::ResetClassState();
  engine::Application::SetLaunchMode("classic");
  std::string error;
  auto window = engine::CreateWindowBackend(engine::BackendOptions{540, 960}, error);
  ASSERT_TRUE(window) << error;
  TempDir scratch("scribball-window-replay");
  {
    // The window's runtime, with its bound on the fixed steps one frame may catch up.
    testing_support::HarnessOptions windowed;
    windowed.maxFixedStepsPerFrame = engine::Runtime::kWindowMaxFixedStepsPerFrame;
    testing_support::Harness h(windowed);
    engine::Runtime& rt = h.runtime();
    window->Attach(rt);
    // The hand below is the only pointer: the display's own pointer (other windows of a
    // shared display come and go under it) keeps out of the session.
    window->SetEventSink({});
    // As the app sets a run up.
    rt.AddSystem(std::make_unique<engine::AudioSystem>(std::make_unique<engine::HeadlessAudio>()));
    rt.AddSystem(
        std::make_unique<engine::PlatformServices>(std::make_unique<engine::RecordingOpener>()));
    ASSERT_EQ(h.LoadScene("Level1"), "");

    // The player's hand: Level1's solution from the first level start, then (after
    // "next level" and a restart of Level2) Level2's from the third.
    Replay hand = Solution(1, 1);
    for (auto& e : Solution(2, 3).events) hand.events.push_back(e);
    hand.settle = 0;
    ReplayPlayer player(hand);
    ReplayRecorder recorder("Level1", "classic");
    recorder.SetScreen(engine::Screen::width(), engine::Screen::height());
    InputBridge input;

    auto clickAt = [&](const std::string& path, int& stage) {
      // Down in one frame, up in the next, on the centre of the button.
      engine::SceneObject* o = rt.Find(path);
      ASSERT_NE(o, nullptr) << path;
      engine::Rect r = o->GetComponent<engine::RectTransform>()->rect();
      engine::Vector2 screen =
          o->GetComponentInParent<engine::Canvas>()->CanvasToScreen().Apply(r.center());
      engine::Vector3 w = engine::Camera::main()->ScreenToWorldPoint({screen.x, screen.y, 0});
      input.Inject(rt, stage == 0 ? PointerAction::PRESS : PointerAction::RELEASE, {w.x, w.y});
      ++stage;
    };

    int late = 0, stalls = 0, lateFrames = 0, bounded = 0;
    uint64_t nextAt = 0, restartAt = 0;  // the frames of the two clicks
    int nextStage = 0, restartStage = 0;
    while (rt.frameCount() < 1200 && ReplayOutcome::outcomes() < 2) {
      uint64_t frame = rt.frameCount() + 1;
      int starts = ReplayOutcome::levelStarts();
      // Every seventh frame comes late, most of them with two physics steps; two frames stall
      // for half a second, one while Level1's stroke is drawn, one while Level2's ball
      // rolls.
      if (frame == 30 || (restartAt && frame == restartAt + 150)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ++stalls;
      } else if (frame % 7 == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(35));
        ++late;
      }
      // Level1 finished: "next level" once its window has eased in. Level2 started:
      // the top bar's restart a moment later.
      if (ReplayOutcome::outcomes() == 1 && nextStage < 2) {
        if (!nextAt) nextAt = frame + 40;
        if (frame >= nextAt)
          clickAt("PlayingScreen/Canvas/LevelCompletedWindow/Panel/NextButton", nextStage);
      } else if (starts == 2 && restartStage < 2) {
        if (!restartAt) restartAt = frame + 20;
        if (frame >= restartAt) clickAt("PlayingScreen/Canvas/TopBar/RestartButton", restartStage);
      }
      ASSERT_EQ(RunFrames(rt, *window, input, &player, &recorder, 1), 1u);
      lateFrames += rt.unscaledDeltaTime() > 0.034f;
      bounded += rt.deltaTime() < rt.unscaledDeltaTime();
    }
    ASSERT_EQ(ReplayOutcome::outcomes(), 2) << player.Progress();
    EXPECT_EQ(rt.activeSceneName(), "Level2");
    EXPECT_EQ(ReplayOutcome::levelStarts(), 3);
    EXPECT_EQ(stalls, 2);
    EXPECT_GE(bounded, 2);  // the stalls ran fewer steps than their length

    Replay recorded = recorder.Finish(rt.frameCount());
    EXPECT_EQ(recorded.frames, rt.frameCount());
    EXPECT_EQ(recorded.outcome, engine::PlayOutcome::FINISHED);
    EXPECT_GE(lateFrames, late + stalls) << "the late frames were not late";
    EXPECT_FALSE(recorded.frameTimes.empty());
    ASSERT_TRUE(ReplayFile::Save(recorded, scratch.path() / "session.json", error)) << error;
    ASSERT_TRUE(WriteDump(rt, scratch.path() / "window.json", error)) << error;
  }
  window.reset();
  testing_support::ResetClassState();

  std::string dump = (scratch.path() / "headless.json").string();
  testing_support::AppResult played =
      testing_support::RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                                  {"--headless", "--assets", SourceAssets().string(), "--data-dir",
                                   (scratch.path() / "data").string(), "--replay",
                                   (scratch.path() / "session.json").string(), "--dump", dump});
  Replay recorded = ReplayFile::Read(scratch.path() / "session.json");
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("reached \"finished\" at frame " + std::to_string(recorded.frames) +
                            " as expected"),
            std::string::npos)
      << played.out;

  auto read = [](const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in, nullptr, false);
  };
  Json inWindow = read(scratch.path() / "window.json");
  Json headless = read(dump);
  ASSERT_FALSE(inWindow.is_discarded());
  ASSERT_FALSE(headless.is_discarded());
  EXPECT_EQ(headless["frame"], inWindow["frame"]);
  EXPECT_EQ(headless["activeScene"], "Level2");
  std::map<std::string, Json> a = Bodies(inWindow), b = Bodies(headless);
  EXPECT_GE(a.size(), 4u);  // the ball, the pointer, the template and Level2's strokes
  for (auto& [path, body] : a) {
    auto other = b.find(path);
    if (other == b.end()) {
      ADD_FAILURE() << path << " is missing from the replay";
      continue;
    }
    EXPECT_EQ(other->second, body) << path;
  }
  EXPECT_EQ(a.size(), b.size());
}
