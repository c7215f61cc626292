// The GL drawing path (off screen, as the window draws) and the software renderer (the
// fallback, as headless runs draw) give every level's first frame the same picture
// within the tolerance of picture_difference.hpp. Without a GL context off screen the test
// is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/render/drawn_harness.hpp"
#include "tests/engine/render/picture_difference.hpp"

using namespace engine;
using testing_support::DrawnHarness;
using testing_support::ExpectAlike;
using testing_support::ResetClassState;
using testing_support::SourceAssets;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> LevelScenes() {
  std::vector<std::pair<int, std::string>> found;
  const std::regex level("Level([0-9]+)\\.json");
  for (const auto& entry : fs::directory_iterator(SourceAssets() / "scenes")) {
    std::smatch m;
    std::string name = entry.path().filename().string();
    if (std::regex_match(name, m, level))
      found.emplace_back(std::stoi(m[1]), name.substr(0, name.size() - 5));
  }
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [n, name] : found) names.push_back(name);
  return names;
}

Picture FirstFrame(const std::string& scene, bool gpu, bool& drewWithGl) {
  ResetClassState();
  BackendOptions options{540, 960};
  options.gpu = gpu;
  DrawnHarness d(options);
  drewWithGl = d.backend.gpu();
  EXPECT_EQ(d.harness.LoadScene(scene), "");
  d.Frame();
  d.MaybeSave(scene + (gpu ? "-gl" : "-software"));
  return d.Capture();
}

}  // namespace

TEST(DrawingPathsTest, EveryLevelsFirstFrameLooksAlikeOnTheGlPathAndTheFallback) {
  std::vector<std::string> levels = LevelScenes();
  ASSERT_FALSE(levels.empty());
  for (const std::string& level : levels) {
    SCOPED_TRACE(level);
    bool gl = false, unused = false;
    Picture fallback = FirstFrame(level, false, unused);
    Picture drawn = FirstFrame(level, true, gl);
    if (!gl) GTEST_SKIP() << "no GL context off screen";
    ExpectAlike(drawn, fallback);
  }
}
