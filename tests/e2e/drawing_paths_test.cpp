// The GL drawing path (off screen, as the window draws) and the software renderer (the
// fallback, as headless runs draw) give every level's first frame the same picture
// within the tolerance below. Without a GL context off screen the test is skipped.
//
// The tolerance: the mean difference of every channel is at most 1/255; at most 1.5% of
// the pixels have a channel off by more than 24/255, and all but a handful of those lie
// on an edge of the fallback's picture (its colours spread by more than 48/255 within two
// pixels). The software renderer draws at twice the size and averages down, the GL path
// fades a one-pixel rim: edges land a fraction of a pixel apart, nothing else may differ.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/engine/render/drawn_harness.hpp"

using namespace engine;
using testing_support::DrawnHarness;
using testing_support::ResetClassState;
using testing_support::SourceAssets;
namespace fs = std::filesystem;

namespace {

constexpr int kChannelTolerance = 24;
constexpr double kMeanTolerance = 1.0;
constexpr double kOffShareTolerance = 0.015;
constexpr int kOffEdgeTolerance = 16;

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

struct Difference {
  double mean = 0;      // of every channel, in 1/255
  double offShare = 0;  // pixels with a channel off by more than kChannelTolerance
  int offEdge = 0;      // of those, the ones not on an edge of the fallback's picture
};

// Whether the picture's colours spread widely two pixels around (x, y).
bool OnEdge(const Picture& p, int x, int y) {
  int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (int qy = std::max(0, y - 2); qy <= std::min(p.height - 1, y + 2); ++qy)
    for (int qx = std::max(0, x - 2); qx <= std::min(p.width - 1, x + 2); ++qx)
      for (int c = 0; c < 3; ++c) {
        int v = p.rgb[(static_cast<size_t>(qy) * p.width + qx) * 3 + c];
        lo[c] = std::min(lo[c], v);
        hi[c] = std::max(hi[c], v);
      }
  for (int c = 0; c < 3; ++c)
    if (hi[c] - lo[c] > 2 * kChannelTolerance) return true;
  return false;
}

Difference Compare(const Picture& drawn, const Picture& fallback) {
  Difference d;
  double sum = 0;
  size_t off = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      size_t i = (static_cast<size_t>(y) * drawn.width + x) * 3;
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        int diff = std::abs(int{drawn.rgb[i + c]} - int{fallback.rgb[i + c]});
        sum += diff;
        most = std::max(most, diff);
      }
      if (most <= kChannelTolerance) continue;
      ++off;
      if (!OnEdge(fallback, x, y)) ++d.offEdge;
    }
  double pixels = static_cast<double>(drawn.width) * drawn.height;
  d.mean = sum / (pixels * 3);
  d.offShare = static_cast<double>(off) / pixels;
  return d;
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
    ASSERT_EQ(drawn.width, fallback.width);
    ASSERT_EQ(drawn.height, fallback.height);
    Difference d = Compare(drawn, fallback);
    EXPECT_LE(d.mean, kMeanTolerance);
    EXPECT_LE(d.offShare, kOffShareTolerance);
    EXPECT_LE(d.offEdge, kOffEdgeTolerance);
  }
}
