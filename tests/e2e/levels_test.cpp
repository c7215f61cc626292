// The shipped levels through the app: every recorded solution reaches the finished
// level, the assets pass the check, and no level finishes by itself without input.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

TEST_P(LevelsTest, TheRecordedSolutionFinishesTheLevel) {
  auto solution = SourceAssets() / "solutions" / (Level() + ".json");
  AppResult r = Run({"--replay", solution.string()});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("reached \"finished\""), std::string::npos) << r.out;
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
