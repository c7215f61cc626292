// The GL path's still layers: a heap of finished strokes that stands still is shown from a
// layer drawn once, with the picture drawing it stroke by stroke gives; whatever moves,
// comes or goes shows at once. Without a GL context off screen the tests are skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "tests/engine/render/gl_path_test.hpp"

using namespace engine;
using testing_support::Hex;
using testing_support::MostOff;

namespace {

int PixelsOff(const Picture& a, const Picture& b) {
  int n = 0;
  for (size_t i = 0; i + 2 < a.rgb.size() && i + 2 < b.rgb.size(); i += 3)
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) ++n;
  return n;
}

class StillLayersTest : public testing_support::GlPathTest {
 protected:
  void SetUp() override {
    GlPathTest::SetUp();
    if (IsSkipped()) return;
    // Overlapping strokes, some see-through, and a sprite drawn between them.
    const char* colors[] = {"#1971C2", "#E03131", "#2F9E44", "#F08C00CC", "#7048E8", "#22252B80"};
    for (int i = 0; i < 12; ++i) {
      SceneObject* o = d_->harness.Create("Stroke");
      o->transform()->SetPosition(
          {-1.2f + 0.2f * static_cast<float>(i % 6), -1.0f + 0.35f * static_cast<float>(i), 0});
      o->transform()->SetRotation(9.0f * static_cast<float>(i));
      auto* line = o->AddComponent<LineRenderer>();
      line->useWorldSpace = false;
      line->sortingOrder = i < 6 ? 0 : 2;
      line->startColor = line->endColor = Hex(colors[i % 6]);
      line->startWidth = line->endWidth = 0.14f;
      std::vector<Vector3> points;
      for (int k = 0; k < 16; ++k) {
        float x = 0.11f * static_cast<float>(k);
        points.push_back({x, 0.2f * std::sin(2 * x + static_cast<float>(i)), 0});
      }
      line->SetPositions(points);
      strokes_.push_back(line);
    }
    SceneObject* o = d_->harness.Create("Between");
    o->transform()->SetPosition({0, 0.2f, 0});
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::FromShape(*FindShape("Circle"));
    sprite->color = Hex("#FAB00599");
    sprite->size = {1.2f, 1.2f};
    sprite->sortingOrder = 1;
  }
  // The picture once nothing has changed for a few frames, and whether layers showed it.
  Picture Settled(bool& layered) {
    Picture p;
    for (int i = 0; i < 4; ++i) p = d_->Capture();
    layered = gl().layersShown() > 0;
    return p;
  }

  std::vector<LineRenderer*> strokes_;
};

TEST_F(StillLayersTest, AStillHeapShowsFromLayersAsDrawnStrokeByStroke) {
  Picture drawn = d_->Capture();  // the first frame draws every stroke
  EXPECT_EQ(gl().layersShown(), 0);
  bool layered = false;
  Picture shown = Settled(layered);
  d_->MaybeSave("still_layers");
  EXPECT_TRUE(layered);
  EXPECT_LE(MostOff(drawn, shown), 2);
}

TEST_F(StillLayersTest, WhatMovesComesOrGoesShowsAtOnce) {
  bool layered = false;
  Picture before = Settled(layered);
  ASSERT_TRUE(layered);
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"a stroke in the middle of a run moved",
       [&] {
         strokes_[3]->transform()->SetPosition({1.5f, -2.5f, 0});
       }},
      {"a stroke turned", [&] { strokes_[9]->transform()->SetRotation(-70.0f); }},
      {"a stroke hidden", [&] { strokes_[7]->SetEnabled(false); }},
      {"a stroke added",
       [&] {
         SceneObject* o = d_->harness.Create("Late");
         auto* line = o->AddComponent<LineRenderer>();
         line->sortingOrder = 2;
         line->startColor = line->endColor = Hex("#C2255C");
         line->startWidth = line->endWidth = 0.2f;
         line->SetPositions({{-2, 3, 0}, {2, 3.5f, 0}});
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    Picture changed = d_->Capture();
    EXPECT_GT(PixelsOff(before, changed), 200);  // nothing stale shows
    // The same picture once it has stood still long enough to be layered again.
    Picture again = Settled(layered);
    EXPECT_TRUE(layered);
    EXPECT_LE(MostOff(changed, again), 2);
    before = again;
  }
}

TEST_F(StillLayersTest, ANewSizeDrawsAfresh) {
  bool layered = false;
  Settled(layered);
  ASSERT_TRUE(layered);
  d_->backend.Resize(360, 640);
  Picture first = d_->Capture();
  EXPECT_EQ(gl().layersShown(), 0);
  Picture shown = Settled(layered);
  EXPECT_TRUE(layered);
  EXPECT_EQ(first.width, 360);
  EXPECT_LE(MostOff(first, shown), 2);
}

}  // namespace
