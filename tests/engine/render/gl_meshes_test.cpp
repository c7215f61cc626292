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
#include "tests/engine/render/picture_difference.hpp"

using namespace engine;
using testing_support::DrawnHarness;
using testing_support::ExpectAlike;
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

// A heap of strokes that turn and drift every frame, see-through ones among them, with
// strokes hidden, one added and one recoloured on the way, at the size the drawing paths'
// comparison draws levels.
class MovingStrokes {
 public:
  static constexpr int kStrokes = 40;
  explicit MovingStrokes(bool gpu) : d_(Options(gpu)) {
    d_.AddCamera();
    for (int i = 0; i <= kStrokes; ++i) {
      auto* line = d_.harness.Create("Stroke")->AddComponent<LineRenderer>();
      line->useWorldSpace = false;
      line->startWidth = line->endWidth = 0.14f;
      std::vector<Vector3> points;
      for (int k = 0; k < 8; ++k) {
        float x = 0.11f * static_cast<float>(k) - 0.4f;
        points.push_back({x, 0.15f * std::sin(3 * x + static_cast<float>(i)), 0});
      }
      line->SetPositions(points);
      strokes_.push_back(line);
    }
  }
  DrawnHarness& d() { return d_; }
  Picture At(int frame) {
    const char* colors[] = {"#1971C2", "#E03131", "#2F9E44", "#F08C00AA", "#7048E8", "#22252B80"};
    const float f = static_cast<float>(frame);
    for (int i = 0; i <= kStrokes; ++i) {
      LineRenderer* line = strokes_[static_cast<size_t>(i)];
      const float s = static_cast<float>(i);
      line->transform()->SetPosition(
          {-2.1f + 0.6f * static_cast<float>(i % 8) + 0.1f * std::sin(0.2f * f + s),
           -3.6f + 0.9f * static_cast<float>(i / 8) + 0.1f * std::cos(0.3f * f + s), 0});
      line->transform()->SetRotation(7.0f * s + 3.0f * f);
      line->startColor = line->endColor = Hex(i == 30 && frame >= 25 ? "#C2255C" : colors[i % 6]);
      line->SetEnabled(!(i >= 20 && i < 24 && frame >= 10) && (i < kStrokes || frame >= 20));
    }
    return d_.Capture();
  }

 private:
  static BackendOptions Options(bool gpu) {
    BackendOptions options{540, 960};
    options.gpu = gpu;
    return options;
  }
  DrawnHarness d_;
  std::vector<LineRenderer*> strokes_;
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

// The first frame waits only for the programs it draws with: kept meshes bring the one that
// draws them together, a still heap the one that shows layers.
TEST_F(GlMeshesTest, ProgramsAreLinkedWhenFirstDrawnWith) {
  d_->Capture();
  EXPECT_EQ(gl().programsLinked(), 2);
  for (int i = 0; i < 6; ++i)
    AddLine("#1971C2", 0.14f)
        ->SetPositions({{-1.5f, -3.0f + 0.9f * static_cast<float>(i), 0},
                        {1.5f, -2.6f + 0.9f * static_cast<float>(i), 0}});
  d_->Capture();
  EXPECT_EQ(gl().programsLinked(), 3);
  for (int pass = 0; pass < 3; ++pass) d_->Capture();
  EXPECT_GT(gl().layersShown(), 0);
  EXPECT_EQ(gl().programsLinked(), 4);
}

}  // namespace

// Where every stroke moves, no still layer helps: the kept strokes are drawn many to a
// call, and the picture stays the fallback's through strokes hidden, added and recoloured.
TEST(GlMeshesMovingTest, MovingStrokesLookAlikeOnTheGlPathAndTheFallback) {
  auto compared = [](int frame) { return frame % 10 == 9 || frame == 25; };
  std::vector<Picture> drawn;
  {
    testing_support::ResetClassState();  // one runtime at a time: renderers are class-wide
    MovingStrokes gl(true);
    if (!gl.d().backend.gpu()) GTEST_SKIP() << "no GL context off screen";
    GlDevice& device = *gl.d().runtime().GetSystem<DrawingSystem>()->target()->gl();
    for (int frame = 0; frame <= 40; ++frame) {
      SCOPED_TRACE(frame);
      Picture p = gl.At(frame);
      EXPECT_EQ(device.layersShown(), 0);
      EXPECT_EQ(device.ownMeshesDrawn(), frame >= 25 ? 1 : 0);  // the recoloured one
      EXPECT_LE(device.chunkCalls(), MovingStrokes::kStrokes / 6);
      if (compared(frame)) drawn.push_back(std::move(p));
    }
    gl.d().MaybeSave("moving-gl");
  }
  testing_support::ResetClassState();
  MovingStrokes fallback(false);
  for (int frame = 0, i = 0; frame <= 40; ++frame) {
    if (!compared(frame)) continue;
    SCOPED_TRACE(frame);
    ExpectAlike(drawn[static_cast<size_t>(i++)], fallback.At(frame));
  }
  fallback.d().MaybeSave("moving-software");
}
