// The shipped levels through the app: every recorded solution, started by the playing
// screen, reaches the level-completed window in both modes (in countdown mode within its
// time, with three stars stored), the assets pass the check, no level finishes by itself
// or loses a ball while a newcomer looks (the first five seconds, or twenty
// where the balls wait for the first stroke), each level's featured elements are needed
// by its solution, and no solution finishes another level. Levels are the
// "Level<number>" scenes present; each has its solutions in assets/solutions
// ("Level7.json", and other accepted ones as "Level7-2.json", ...) and an entry in
// tests/e2e/data/featured_elements.json.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.hpp"

#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"
#include "tests/support/json_file.hpp"
#include "tests/support/shipped_levels.hpp"

using testing_support::AppResult;
using testing_support::ReadJsonFile;
using testing_support::RunProgram;
using testing_support::ScratchAssets;
using testing_support::ShippedLevels;
using testing_support::SourceAssets;
using testing_support::TempDir;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kData = fs::path(SCRIBBALL_SOURCE_ASSETS).parent_path() / "tests/e2e/data";

// The recorded solutions of a level: its main one first, then the others it accepts.
std::vector<fs::path> SolutionsOf(int level) {
  std::vector<fs::path> files;
  const std::string stem = "Level" + std::to_string(level);
  static const std::regex other(R"(Level([0-9]{1,3})-[0-9]+\.json)");
  for (auto& e : fs::directory_iterator(SourceAssets() / "solutions")) {
    std::smatch m;
    std::string file = e.path().filename().string();
    if (file == stem + ".json" || (std::regex_match(file, m, other) && std::stoi(m[1]) == level))
      files.push_back(e.path());
  }
  std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
    return a.filename().string().size() != b.filename().string().size()
               ? a.filename().string().size() < b.filename().string().size()
               : a < b;
  });
  return files;
}

const json& Featured() {
  static const json featured = ReadJsonFile<json>(kData / "featured_elements.json");
  return featured;
}

// Prefabs that make a level element; a level using one must name its featured elements.
bool IsElementPrefab(const std::string& prefab) {
  static const std::set<std::string> kinds{"GravitySwitchDown",
                                           "GravitySwitchUp",
                                           "GravitySwitchInvert",
                                           "Key",
                                           "SolidKey",
                                           "Door",
                                           "InGateOrange",
                                           "InGateCyan",
                                           "InGatePink",
                                           "ShowTrigger",
                                           "HideTrigger",
                                           "AppearingWall",
                                           "VanishingWall",
                                           "HorizontalMover",
                                           "VerticalMover",
                                           "Spinner",
                                           "DelayedSpinner",
                                           "NoDrawingArea",
                                           "Transporter"};
  return kinds.count(prefab) > 0;
}

// Calls `visit` on every object of a run's dump, children included, with whether it and
// all its parents are active.
void ForEachInDump(const json& dump, const std::function<void(const json&, bool)>& visit) {
  std::function<void(const json&, bool)> walk = [&](const json& objects, bool active) {
    for (auto& o : objects) {
      bool here = active && o.value("active", false);
      visit(o, here);
      if (o.contains("children")) walk(o["children"], here);
    }
  };
  json scenes = dump.value("scenes", json::array());
  for (auto& scene : scenes) walk(scene.value("objects", json::array()), true);
}

// Whether the dump shows the named object active.
bool ShownInDump(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  json dump = json::parse(in, nullptr, false);
  if (dump.is_discarded()) return false;
  bool shown = false;
  ForEachInDump(dump, [&](const json& o, bool active) {
    if (o.value("name", "") == name && active) shown = true;
  });
  return shown;
}

// The object's component of the type, or null. Points into `object` itself (a copy from
// value() would be gone by the time the pointer is read).
const json* ComponentOf(const json& object, const std::string& type) {
  auto components = object.find("components");
  if (components == object.end() || !components->is_array()) return nullptr;
  for (auto& c : *components)
    if (c.is_object() && c.value("type", "") == type) return &c;
  return nullptr;
}

// What is wrong with the drawing at the end of a run if the ball worked the named
// appearance switch on the way: every appearance adapter that started otherwise must be
// drawn as the switch sets it, and there must be one. Empty when all is as it should be.
std::string SwitchMissedIn(const json& dump, const std::string& name) {
  std::optional<bool> visible;
  ForEachInDump(dump, [&](const json& o, bool) {
    if (const json* t = ComponentOf(o, "ChangeAppearanceTrigger"); t && o.value("name", "") == name)
      visible = t->value("visible", false);
  });
  if (!visible) return "no switch " + name;
  std::string wrong;
  int changed = 0;
  ForEachInDump(dump, [&](const json& o, bool) {
    const json* adapter = ComponentOf(o, "AppearanceAdapter");
    const json* sprite = ComponentOf(o, "SpriteRenderer");
    if (!adapter || !sprite || adapter->value("isVisibleWhenStart", true) == *visible) return;
    ++changed;
    std::string want = adapter->value(*visible ? "visibleLayer" : "invisibleLayer", "");
    if (sprite->value("sortingLayerName", "") != want)
      wrong += o.value("name", "") + " is still drawn on " + sprite->value("sortingLayerName", "") +
               "; ";
  });
  if (changed == 0) return name + " changes nothing the level draws";
  return wrong;
}

class LevelsTest : public ::testing::TestWithParam<int> {
 protected:
  AppResult Run(std::vector<std::string> args, const fs::path& assets = SourceAssets()) {
    fs::remove_all(scratch.path() / "data");
    args.insert(args.begin(), {"--data-dir", (scratch.path() / "data").string(), "--assets",
                               assets.string(), "--headless"});
    return RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH), args);
  }
  int Number() const { return GetParam(); }
  std::string Level() const { return "Level" + std::to_string(GetParam()); }
  json Scene() const { return ReadJsonFile<json>(SourceAssets() / "scenes" / (Level() + ".json")); }
  // A whole-second field of the level's countdown timer: its playing screen's override,
  // else the screen's own.
  int TimerSeconds(const std::string& field) const {
    // Each json is held in a local: a range-for over a part of a temporary reads freed memory.
    json scene = Scene();
    for (auto& o : scene["objects"]) {
      if (o.value("prefab", "") != "PlayingScreen" || !o.contains("overrides")) continue;
      json timer = o["overrides"].value("Canvas/Timer", json::object());
      json components = timer.value("components", json::array());
      for (auto& c : components)
        if (c.value("type", "") == "TimeWindow" && c.contains(field)) return c[field].get<int>();
    }
    json screen = ReadJsonFile<json>(SourceAssets() / "prefabs" / "PlayingScreen.json");
    std::function<int(const json&)> find = [&](const json& node) -> int {
      for (auto& c : node.value("components", json::array()))
        if (c.value("type", "") == "TimeWindow") return c.value(field, 0);
      for (auto& child : node.value("children", json::array()))
        if (int t = find(child)) return t;
      return 0;
    };
    return find(screen);
  }
  int CountdownSeconds() const { return TimerSeconds("countDownTime"); }
  // Whether the level's balls wait for the player's first finished stroke (its level
  // set-up's ball holder says so).
  bool WaitsForFirstStroke() const {
    json scene = Scene();
    for (auto& o : scene["objects"]) {
      if (o.value("prefab", "") != "LevelSetup") continue;
      for (auto& c : o.value("components", json::array()))
        if (c.value("type", "") == "BallHolder") return c.value("holdUntilFirstStroke", false);
    }
    return false;
  }
  // Where the level places its balls.
  std::vector<json> PlacedBalls() const {
    std::vector<json> at;
    json scene = Scene();
    for (auto& o : scene["objects"])
      if (o.value("prefab", "") == "Ball") at.push_back(o["transform"]["position"]);
    return at;
  }
  int CountInSeconds() const { return TimerSeconds("startDelayTime"); }
  // A replay of no input that runs the given number of frames from the first one.
  fs::path Idle(const std::string& file, int frames) {
    return scratch.Write(file, R"({"format": "scribball-replay", "version": 1, "scene": ")" +
                                   Level() + R"(", "outcome": "finished", "settle": )" +
                                   std::to_string(frames) + R"(, "events": []})");
  }
  // A replay file written to the scratch folder: the given one, opened in another scene.
  fs::path InScene(const fs::path& replay, const std::string& scene) {
    json r = ReadJsonFile<json>(replay);
    r["scene"] = scene;
    return scratch.Write("in-" + scene + "-" + replay.filename().string(), r.dump());
  }

  TempDir scratch{"scribball-levels"};
};

TEST_P(LevelsTest, TheRecordedSolutionsFinishTheLevelInClassicMode) {
  auto solutions = SolutionsOf(Number());
  ASSERT_FALSE(solutions.empty()) << Level() << " has no recorded solution";
  for (auto& solution : solutions) {
    SCOPED_TRACE(solution.filename().string());
    std::string dump = (scratch.path() / "dump.json").string();
    AppResult r = Run({"--replay", solution.string(), "--mode", "classic", "--dump", dump});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("reached \"finished\""), std::string::npos) << r.out;
    EXPECT_TRUE(ShownInDump(dump, "LevelCompletedWindow"));
    EXPECT_FALSE(ShownInDump(dump, "GameOverWindow"));
    engine::SettingsStore store(scratch.path() / "data" / "settings.db");
    EXPECT_EQ(store.GetInt("CompletedCLASSIC" + std::to_string(Number()), 0), 1);
    EXPECT_EQ(store.GetInt("UnLockCLASSIC" + std::to_string(Number() + 1), 0), 1);
    EXPECT_FALSE(store.HasKey("Star" + std::to_string(Number())));  // classic stores no stars
  }
}

// The count-in only delays the level: the same solutions finish in time, three stars.
TEST_P(LevelsTest, TheRecordedSolutionsEarnThreeStarsInCountdownMode) {
  for (auto& solution : SolutionsOf(Number())) {
    SCOPED_TRACE(solution.filename().string());
    std::string dump = (scratch.path() / "dump.json").string();
    AppResult r = Run({"--replay", solution.string(), "--mode", "countdown", "--dump", dump});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_TRUE(ShownInDump(dump, "LevelCompletedWindow"));
    engine::SettingsStore store(scratch.path() / "data" / "settings.db");
    EXPECT_EQ(store.GetInt("CompletedCOUNTDOWN" + std::to_string(Number()), 0), 1);
    EXPECT_EQ(store.GetInt("Star" + std::to_string(Number()), -1), 2);
  }
}

// With no input the level loads cleanly and does not finish: in classic mode for ten
// seconds, in countdown mode until its time runs out.
TEST_P(LevelsTest, WithoutInputTheLevelDoesNotFinish) {
  AppResult r = Run({"--replay", Idle("idle.json", 600).string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The one line of the verdict: the level started in its first frame and ran on.
  EXPECT_NE(r.err.find("reached nothing by frame 600"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("level started at frame 1)"), std::string::npos) << r.err;

  // Countdown mode: through the count-in and the level's whole time, no finish (the time
  // runs out, or the ball is lost and play stands still).
  auto timeout = Idle("timeout.json", 60 * (CountdownSeconds() + 2));
  r = Run({"--replay", timeout.string(), "--mode", "countdown"});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  EXPECT_EQ(r.out.find("reached \"finished\""), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find("reached \"finished\""), std::string::npos) << r.err;
}

// Time to read: with no input, nothing is decided, no window has come up, and every ball
// is still in view, five seconds after the level starts (in countdown mode after the
// count-in too) in a level that starts its balls at once, twenty seconds in a level whose
// balls wait for the first stroke, and there every ball is still where it was placed.
TEST_P(LevelsTest, WithoutInputNothingIsLostWhileTheNewcomerLooks) {
  const bool waits = WaitsForFirstStroke();
  if (Number() <= 5) {
    EXPECT_TRUE(waits) << "the first levels leave the newcomer time to think";
  }
  for (std::string mode : {"classic", "countdown"}) {
    SCOPED_TRACE(mode);
    // Classic mode starts the level in its first frame, countdown mode after the count-in.
    const int seconds = waits ? 20 : 5;
    const int frames = seconds * 60 + (mode == "countdown" ? 60 * CountInSeconds() : 0);
    std::string dump = (scratch.path() / "dump.json").string();
    AppResult r =
        Run({"--replay", Idle("read.json", frames).string(), "--mode", mode, "--dump", dump});
    EXPECT_NE(r.err.find("reached nothing by frame"), std::string::npos) << r.out << r.err;
    for (const char* window : {"LostBallWindow", "GameOverWindow", "LevelCompletedWindow"}) {
      // A countdown as short as the wait may run out; the balls still wait.
      if (waits && mode == "countdown" && std::string(window) == "GameOverWindow" &&
          CountdownSeconds() <= seconds)
        continue;
      EXPECT_FALSE(ShownInDump(dump, window)) << window;
    }

    json state = ReadJsonFile<json>(dump);
    std::vector<json> balls, cameras;
    std::function<void(const json&)> walk = [&](const json& objects) {
      for (auto& o : objects) {
        if (o.value("tag", "") == "Ball" && o.value("active", false)) balls.push_back(o);
        if (o.value("tag", "") == "MainCamera") cameras.push_back(o);
        if (o.contains("children")) walk(o["children"]);
      }
    };
    for (auto& scene : state["scenes"]) walk(scene["objects"]);
    ASSERT_EQ(cameras.size(), 1u);
    ASSERT_FALSE(balls.empty());
    json view = cameras[0]["transform"]["position"];
    float halfH = 0;
    for (auto& c : cameras[0]["components"])
      if (c.value("type", "") == "Camera") halfH = c.value("orthographicSize", 0.0f);
    const float halfW = halfH * 9 / 16;  // the view is letterboxed to 9:16
    std::vector<json> placed = PlacedBalls();
    for (auto& ball : balls) {
      json p = ball["transform"]["position"];
      EXPECT_LE(std::abs(p[0].get<float>() - view[0].get<float>()), halfW)
          << ball["name"] << " " << p;
      EXPECT_LE(std::abs(p[1].get<float>() - view[1].get<float>()), halfH)
          << ball["name"] << " " << p;
      if (!waits) continue;
      bool inPlace = std::any_of(placed.begin(), placed.end(), [&](const json& at) {
        return std::abs(at[0].get<float>() - p[0].get<float>()) < 1e-4f &&
               std::abs(at[1].get<float>() - p[1].get<float>()) < 1e-4f;
      });
      EXPECT_TRUE(inPlace) << ball["name"] << " moved to " << p;
    }
  }
}

// A copy of the level without the named top-level objects, in a scratch assets folder.
void CopyWithout(const ScratchAssets& assets, const std::string& level, const json& scene,
                 const std::vector<std::string>& names) {
  for (auto& name : testing_support::WriteWithout(assets, level, scene, names))
    ADD_FAILURE() << level << " has no " << name;
}

// Each level names its featured elements; on a copy of the level without them every
// recorded solution fails. No-drawing areas are shown needed the other way round: a
// shortcut stroke that begins inside them fails on the level and finishes the copy
// without them.
TEST_P(LevelsTest, TheFeaturedElementsAreNeeded) {
  const json& featured = Featured();
  ASSERT_TRUE(featured.contains(Level())) << Level() << " has no entry in featured_elements.json";
  const json& entry = featured[Level()];
  json scene = Scene();
  auto without = entry.value("without", std::vector<std::string>{});
  auto areas = entry.value("areas", std::vector<std::string>{});

  bool hasElements = false, hasArea = false;
  int balls = 0;
  for (auto& o : scene["objects"]) {
    std::string prefab = o.value("prefab", "");
    hasElements = hasElements || IsElementPrefab(prefab);
    hasArea = hasArea || prefab == "NoDrawingArea";
    balls += prefab == "Ball";
  }
  if (hasElements || balls > 1) {
    ASSERT_FALSE(without.empty() && areas.empty())
        << Level() << " uses elements but names no featured one";
  }
  if (hasArea) {
    ASSERT_FALSE(areas.empty()) << Level() << " names no no-drawing area";
  }

  if (!without.empty()) {
    ScratchAssets assets;
    CopyWithout(assets, Level(), scene, without);
    for (auto& solution : SolutionsOf(Number())) {
      SCOPED_TRACE(solution.filename().string());
      AppResult r = Run({"--replay", solution.string(), "--mode", "classic"}, assets.path());
      EXPECT_EQ(r.exitCode, 1) << "the solution still finishes without the featured elements\n"
                               << r.out << r.err;
    }
  }
  // A switch that only changes what is drawn leaves the physics alone, so a copy without it
  // shows nothing; it is part of the level when the ball works it on the way to every finish.
  auto switches = entry.value("switches", std::vector<std::string>{});
  for (auto& o : scene["objects"]) {
    std::string prefab = o.value("prefab", ""), name = o.value("name", prefab);
    if ((prefab == "ShowTrigger" || prefab == "HideTrigger") &&
        std::find(switches.begin(), switches.end(), name) == switches.end())
      ADD_FAILURE() << Level() << " does not name its appearance switch " << name;
  }
  for (auto& solution : switches.empty() ? std::vector<fs::path>{} : SolutionsOf(Number())) {
    SCOPED_TRACE(solution.filename().string());
    fs::path dump = scratch.path() / "dump.json";
    AppResult r =
        Run({"--replay", solution.string(), "--mode", "classic", "--dump", dump.string()});
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    json d = ReadJsonFile<json>(dump);
    for (auto& name : switches) EXPECT_EQ(SwitchMissedIn(d, name), "") << name;
  }
  if (!areas.empty()) {
    ASSERT_TRUE(entry.contains("shortcut")) << Level() << " has areas but no shortcut";
    ScratchAssets assets;
    CopyWithout(assets, Level(), scene, areas);
    fs::path shortcut = kData / entry["shortcut"].get<std::string>();
    AppResult blocked = Run({"--replay", shortcut.string(), "--mode", "classic"});
    EXPECT_EQ(blocked.exitCode, 1) << "the shortcut finishes the level itself\n" << blocked.out;
    AppResult open = Run({"--replay", shortcut.string(), "--mode", "classic"}, assets.path());
    EXPECT_EQ(open.exitCode, 0) << "the shortcut does not finish the level without its areas\n"
                                << open.out << open.err;
  }
}

// One level's solution is no answer to another level.
TEST_P(LevelsTest, TheSolutionFinishesNoOtherLevel) {
  for (int other : ShippedLevels()) {
    if (other == Number()) continue;
    std::string scene = "Level" + std::to_string(other);
    for (auto& solution : SolutionsOf(Number())) {
      AppResult r = Run({"--replay", InScene(solution, scene).string(), "--mode", "classic"});
      EXPECT_EQ(r.exitCode, 1) << solution.filename().string() << " finishes " << scene << "\n"
                               << r.out << r.err;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(ShippedAssets, PassTheCheck) {
  TempDir scratch{"scribball-levels"};
  AppResult r = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                           {"--data-dir", (scratch.path() / "data").string(), "--assets",
                            SourceAssets().string(), "--check"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

// The featured-element list names only levels that exist.
TEST(ShippedAssets, FeaturedElementsNameShippedLevels) {
  auto levels = ShippedLevels();
  for (auto& [name, entry] : Featured().items()) {
    bool known = std::any_of(levels.begin(), levels.end(),
                             [&](int n) { return name == "Level" + std::to_string(n); });
    EXPECT_TRUE(known) << name;
  }
}

// Level 23's ball drops onto the eye at once, so the sill it shows is there to see before a
// first stroke can be finished on it.
TEST(LevelDesign, Level23ShowsItsHiddenSillBeforeAStrokeIsFinished) {
  TempDir scratch{"scribball-levels"};
  fs::path idle =
      scratch.Write("idle.json", R"({"format": "scribball-replay", "version": 1, "scene": "Level23",
                       "outcome": "finished", "settle": 40, "events": []})");
  std::string dump = (scratch.path() / "dump.json").string();
  RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
             {"--data-dir", (scratch.path() / "data").string(), "--assets", SourceAssets().string(),
              "--headless", "--replay", idle.string(), "--dump", dump});
  json state = ReadJsonFile<json>(dump);
  std::string layer;
  for (auto& scene : state["scenes"])
    for (auto& o : scene["objects"])
      if (o.value("name", "") == "Hidden Sill")
        for (auto& c : o["components"])
          if (c.value("type", "") == "SpriteRenderer") layer = c.value("sortingLayerName", "");
  EXPECT_EQ(layer, "Stuff");
}

// Every mover of every level moves on its own once its start delay is over: one placed at
// an end of its track turned back at every step and stood still.
TEST(LevelDesign, EveryMoverMovesOnItsOwn) {
  TempDir scratch{"scribball-levels"};
  for (int level : ShippedLevels()) {
    const std::string name = "Level" + std::to_string(level);
    json scene = ReadJsonFile<json>(SourceAssets() / "scenes" / (name + ".json"));
    std::map<std::string, json> placed;  // each mover's name: where the level places it
    float delay = 0;
    for (auto& o : scene["objects"]) {
      std::string prefab = o.value("prefab", "");
      if (prefab != "HorizontalMover" && prefab != "VerticalMover") continue;
      placed[o.value("name", prefab)] = o["transform"]["position"];
      for (auto& c : o.value("components", json::array()))
        delay = std::max(delay, c.value("delayStartTime", 0.0f));
    }
    if (placed.empty()) continue;
    SCOPED_TRACE(name);
    // How far each mover is from where it was placed, the given seconds after its start.
    auto away = [&](float seconds) {
      const int frames = static_cast<int>(60 * (delay + seconds));
      fs::path idle =
          scratch.Write("idle.json", R"({"format": "scribball-replay", "version": 1, "scene": ")" +
                                         name + R"(", "outcome": "finished", "settle": )" +
                                         std::to_string(frames) + R"(, "events": []})");
      std::string dump = (scratch.path() / "dump.json").string();
      fs::remove_all(scratch.path() / "data");
      RunProgram(
          testing_support::AppPath(SCRIBBALL_APP_PATH),
          {"--data-dir", (scratch.path() / "data").string(), "--assets", SourceAssets().string(),
           "--headless", "--replay", idle.string(), "--dump", dump});
      json state = ReadJsonFile<json>(dump);
      std::map<std::string, float> distance;
      for (auto& s : state["scenes"])
        for (auto& o : s["objects"]) {
          auto it = placed.find(o.value("name", ""));
          if (it == placed.end()) continue;
          json now = o["transform"]["position"], at = it->second;
          distance[it->first] = std::hypot(now[0].get<float>() - at[0].get<float>(),
                                           now[1].get<float>() - at[1].get<float>());
        }
      return distance;
    };
    // Two moments, so that a mover back at its start after a round trip is not taken for
    // one that stands.
    auto early = away(0.7f), late = away(1.3f);
    for (auto& [mover, at] : placed)
      EXPECT_GT(std::max(early[mover], late[mover]), 0.25f) << mover << " does not move";
  }
}

}  // namespace
