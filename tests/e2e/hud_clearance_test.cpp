// Nothing of a level lies under the playing screen's HUD: for every shipped level, in both
// modes (in the countdown during the count-in and once the level runs), no level element's
// drawn bounds meet the screen rectangle of any HUD piece shown. The level's frame (the side
// walls) runs under the top bar by design and is left out, and so is the goal's soft halo.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/harness.hpp"

namespace fs = std::filesystem;
using engine::Rect;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

struct Box {
  std::string name;
  float x0, y0, x1, y1;  // screen pixels
  bool Meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

struct Bounds {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  void Add(Vector2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

std::vector<int> ShippedLevels() {
  std::vector<int> levels;
  static const std::regex name(R"(Level([0-9]{1,3})\.json)");
  for (auto& e : fs::directory_iterator(testing_support::SourceAssets() / "scenes")) {
    std::smatch m;
    std::string file = e.path().filename().string();
    if (std::regex_match(file, m, name)) levels.push_back(std::stoi(m[1]));
  }
  std::sort(levels.begin(), levels.end());
  return levels;
}

bool InCanvas(const SceneObject* o) {
  for (const engine::Transform* t = o->transform(); t; t = t->parent())
    if (t->sceneObject()->GetComponent<engine::Canvas>()) return true;
  return false;
}

bool Under(const SceneObject* o, const std::string& ancestor) {
  for (const engine::Transform* t = o->transform(); t; t = t->parent())
    if (t->sceneObject()->name == ancestor) return true;
  return false;
}

// The drawn UI pieces shown, in screen pixels; a full-screen veil is no HUD piece.
std::vector<Box> HudPieces(engine::Runtime& runtime) {
  std::vector<Box> pieces;
  for (SceneObject* o : runtime.AllObjects(false)) {
    auto* rt = o->GetComponent<engine::RectTransform>();
    auto* image = o->GetComponent<engine::Image>();
    auto* text = o->GetComponent<engine::Text>();
    bool drawn = (image && image->enabled() && image->color.a > 0) ||
                 (text && text->enabled() && !text->text.empty());
    if (!rt || !drawn) continue;
    const engine::Canvas* canvas = nullptr;
    for (const engine::Transform* t = o->transform(); t && !canvas; t = t->parent())
      canvas = t->sceneObject()->GetComponent<engine::Canvas>();
    if (!canvas) continue;
    Rect r = rt->rect();
    if (r.width >= canvas->referenceResolution.x && r.height >= canvas->referenceResolution.y)
      continue;
    engine::Affine2 toScreen = canvas->CanvasToScreen();
    Bounds b;
    for (Vector2 c : {Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y + r.height}})
      b.Add(toScreen.Apply(c));
    pieces.push_back({o->name, b.x0, b.y0, b.x1, b.y1});
  }
  return pieces;
}

// The drawn bounds of the level's elements, in screen pixels.
std::vector<Box> Elements(engine::Runtime& runtime) {
  std::vector<Box> boxes;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return boxes;
  auto screen = [&](Vector3 world) { return cam->WorldToScreenPoint(world).xy(); };
  for (SceneObject* o : runtime.AllObjects(false)) {
    if (InCanvas(o) || Under(o, "Side Walls") || Under(o, "MousePointer")) continue;
    const engine::Transform* t = o->transform();
    Bounds b;
    auto* sprite = o->GetComponent<engine::SpriteRenderer>();
    // The goal's halo fades out long before its square's edge: no bounds to hide.
    if (sprite && !(sprite->sprite && sprite->sprite->name == "glow")) {
      Vector2 half = sprite->drawnSize() * 0.5f;
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
          b.Add(screen(t->TransformPoint({half.x * sx, half.y * sy, 0})));
    }
    if (auto* line = o->GetComponent<engine::LineRenderer>()) {
      const float w = std::max(line->startWidth, line->endWidth) * 0.5f;
      for (int i = 0; i < line->positionCount(); ++i) {
        Vector3 p = line->GetPosition(i);
        Vector3 world = line->useWorldSpace ? p : t->TransformPoint(p);
        for (Vector2 d : {Vector2{-w, -w}, Vector2{w, w}})
          b.Add(screen({world.x + d.x, world.y + d.y, 0}));
      }
    }
    if (b.x0 <= b.x1) boxes.push_back({o->name, b.x0, b.y0, b.x1, b.y1});
  }
  return boxes;
}

// "Piece over element" for every meeting pair.
std::vector<std::string> Overlaps(engine::Runtime& runtime) {
  std::vector<std::string> found;
  auto elements = Elements(runtime);
  for (const Box& piece : HudPieces(runtime))
    for (const Box& element : elements)
      if (piece.Meets(element)) found.push_back(piece.name + " over " + element.name);
  return found;
}

class HudClearanceTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { testing_support::ResetClassState(); }
  void TearDown() override {
    engine::Application::SetLaunchMode("");
    testing_support::ResetClassState();
  }
  std::string Level() const { return "Level" + std::to_string(GetParam()); }
};

std::string Join(const std::vector<std::string>& lines) {
  std::string all;
  for (auto& l : lines) all += "  " + l + "\n";
  return all;
}

}  // namespace

TEST_P(HudClearanceTest, NoHudPieceHidesAnyElementInEitherMode) {
  for (std::string mode : {"classic", "countdown"}) {
    SCOPED_TRACE(mode);
    testing_support::ResetClassState();
    engine::Application::SetLaunchMode(mode);
    testing_support::Harness h;
    ASSERT_EQ(h.LoadScene(Level()), "");
    h.Step(2);
    auto first = Overlaps(h.runtime());
    EXPECT_TRUE(first.empty()) << Level() << " " << mode << " at its start:\n" << Join(first);
    if (mode == "countdown") {
      h.Step(60 * 5);  // past the count-in: the timer runs
      auto running = Overlaps(h.runtime());
      EXPECT_TRUE(running.empty()) << Level() << " countdown running:\n" << Join(running);
    }
    h.Shutdown();
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, HudClearanceTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });
