// Kept meshes on the GL path (off screen, as the window draws): a stroke being drawn is
// rewritten at its end only, in buffers of its own that grow, and looks as the same stroke
// drawn at once; strokes that stay as they are are drawn many to a call. Without a GL
// context off screen the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/line_renderer.hpp"
#include "tests/engine/render/gl_path_test.hpp"

using namespace engine;
using testing_support::Hex;
using testing_support::MostOff;

namespace {

class GlMeshesTest : public testing_support::GlPathTest {
 protected:
  LineRenderer* AddLine(const char* color, float width) {
    auto* line = d_->harness.Create("Stroke")->AddComponent<LineRenderer>();
    line->startColor = line->endColor = Hex(color);
    line->startWidth = line->endWidth = width;
    return line;
  }
};

// A scribble as a hand draws it: loops, sharp turns and pauses.
Vector3 ScribblePoint(int i) {
  float t = 0.09f * static_cast<float>(i);
  return {1.6f * std::sin(1.3f * t) + 0.4f * std::cos(5.1f * t),
          -2.5f + 0.035f * static_cast<float>(i) + 0.5f * std::sin(3.7f * t), 0};
}

TEST_F(GlMeshesTest, AStrokeBeingDrawnIsRewrittenAtItsEndAndLooksAsOneDrawnAtOnce) {
  LineRenderer* growing = AddLine("#1971C2", 0.14f);
  std::vector<Vector3> points;
  std::vector<std::pair<std::vector<Vector3>, Picture>> grown;
  std::vector<size_t> written;
  for (int i = 0; i < 160; ++i) {
    SCOPED_TRACE(i);
    if (i % 9 != 4) points.push_back(ScribblePoint(i));  // a pause now and then
    growing->SetPositions(points);
    Picture p = d_->Capture();
    EXPECT_EQ(gl().ownMeshesDrawn(), i == 0 ? 0 : 1);  // a mesh first seen goes into a chunk
    written.push_back(gl().ownBytesWritten());
    if (i % 40 == 39) grown.emplace_back(points, p);
  }
  d_->MaybeSave("grown_stroke");
  // A pass writes the new end; only a pass that finds the buffers full writes them whole.
  std::vector<size_t> late(written.end() - 60, written.end());
  std::sort(late.begin(), late.end());
  EXPECT_GT(late.back(), 0u);
  EXPECT_LT(late[late.size() / 2] * 10, late.back());
  EXPECT_LE(std::count(late.begin(), late.end(), late.back()), 2);

  // The same points drawn at once, on a GL path of their own.
  d_.reset();
  for (auto& [at, picture] : grown) {
    SCOPED_TRACE(at.size());
    SetUp();
    AddLine("#1971C2", 0.14f)->SetPositions(at);
    EXPECT_LE(MostOff(picture, d_->Capture()), 2);
  }
}

}  // namespace
