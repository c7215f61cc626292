// The shipped levels through the app: every recorded solution, started by the playing
// screen, reaches the level-completed window in both modes (in countdown mode within its
// time, with the stars stored), the assets pass the check, and no level finishes by
// itself without input.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/storage/settings_store.hpp"

#include "tests/support/app_process.hpp"
#include "tests/support/harness.hpp"

using testing_support::AppResult;
using testing_support::RunProgram;
using testing_support::SourceAssets;
using testing_support::TempDir;

namespace {

constexpr int kLevels = 8;

class LevelsTest : public ::testing::TestWithParam<int> {
 protected:
  AppResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", (scratch.path() / "data").string(), "--assets",
                               SourceAssets().string(), "--headless"});
    return RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH), args);
  }
  std::string Level() const { return "Level" + std::to_string(GetParam()); }

  TempDir scratch{"scribball-levels"};
};

// Whether the dump shows the named object active.
bool ShownInDump(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  nlohmann::json dump = nlohmann::json::parse(in, nullptr, false);
  if (dump.is_discarded()) return false;
  bool shown = false;
  std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& objects,
                                                              bool active) {
    for (auto& o : objects) {
      bool here = active && o.value("active", false);
      if (o.value("name", "") == name && here) shown = true;
      if (o.contains("children")) walk(o["children"], here);
    }
  };
  for (auto& scene : dump["scenes"]) walk(scene["objects"], true);
  return shown;
}

TEST_P(LevelsTest, TheRecordedSolutionFinishesTheLevelInClassicMode) {
  auto solution = SourceAssets() / "solutions" / (Level() + ".json");
  std::string dump = (scratch.path() / "dump.json").string();
  AppResult r = Run({"--replay", solution.string(), "--mode", "classic", "--dump", dump});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("reached \"finished\""), std::string::npos) << r.out;
  EXPECT_TRUE(ShownInDump(dump, "LevelCompletedWindow"));
  EXPECT_FALSE(ShownInDump(dump, "GameOverWindow"));
  engine::SettingsStore store(scratch.path() / "data" / "settings.db");
  EXPECT_EQ(store.GetInt("CompletedCLASSIC" + std::to_string(GetParam()), 0), 1);
  EXPECT_EQ(store.GetInt("UnLockCLASSIC" + std::to_string(GetParam() + 1), 0), 1);
  EXPECT_FALSE(store.HasKey("Star" + std::to_string(GetParam())));  // classic stores no stars
}

// The count-in only delays the level: the same solution finishes in time, three stars.
TEST_P(LevelsTest, TheRecordedSolutionFinishesInTimeInCountdownMode) {
  auto solution = SourceAssets() / "solutions" / (Level() + ".json");
  std::string dump = (scratch.path() / "dump.json").string();
  AppResult r = Run({"--replay", solution.string(), "--mode", "countdown", "--dump", dump});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_TRUE(ShownInDump(dump, "LevelCompletedWindow"));
  engine::SettingsStore store(scratch.path() / "data" / "settings.db");
  EXPECT_EQ(store.GetInt("CompletedCOUNTDOWN" + std::to_string(GetParam()), 0), 1);
  EXPECT_EQ(store.GetInt("Star" + std::to_string(GetParam()), -1), 2);
}

// Ten seconds with no input: the level loads cleanly and does not finish.
TEST_P(LevelsTest, WithoutInputTheLevelDoesNotFinish) {
  auto idle = scratch.path() / "idle.json";
  std::ofstream(idle) << R"({"format": "scribball-replay", "version": 1, "scene": ")" << Level()
                      << R"(", "outcome": "finished", "settle": 600, "events": []})";
  AppResult r = Run({"--replay", idle.string()});
  EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
  // The one line of the verdict: the level started in its first frame and ran on.
  EXPECT_NE(r.err.find("reached nothing by frame 600"), std::string::npos) << r.out << r.err;
  EXPECT_NE(r.err.find("level started at frame 1)"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelsTest, ::testing::Range(1, kLevels + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(ShippedAssets, PassTheCheck) {
  TempDir scratch{"scribball-levels"};
  AppResult r = RunProgram(testing_support::AppPath(SCRIBBALL_APP_PATH),
                           {"--data-dir", (scratch.path() / "data").string(), "--assets",
                            SourceAssets().string(), "--check"});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
}

}  // namespace
