/*
 * Builds a small picture of a level from UI images. ShowScene builds the level's object tree; Show
 * gathers its visible sprites into a flat list, sorts them into drawing order and makes one child
 * image for each that falls in view. World positions become rect positions by subtracting the
 * view's centre and multiplying by a single scale. Each Show clears the previous picture first.
 */
#include "game/screens/level_thumbnail.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace game {

void LevelThumbnail::Describe(engine::TypeBuilder<LevelThumbnail>& t) {
  t.Field("viewHalfHeight", &LevelThumbnail::viewHalfHeight)
      .Field("fitToShapes", &LevelThumbnail::fitToShapes);
}

namespace {

// The renderer is borrowed from the level's tree, so a list of shapes must not outlive that tree.
struct Shape {
  const engine::SpriteRenderer* renderer;
  int layer;
  float depth;
  size_t sequence;
};

// Walks depth first, parents before children. An inactive object cuts off its whole branch, while
// a disabled, transparent or hidden-layer sprite drops only itself and its children are still
// visited.
void Collect(const engine::SceneObject& o, const engine::DrawingLayers& layers,
             std::vector<Shape>& out) {
  if (!o.activeSelf()) return;
  if (auto* r = o.GetComponent<engine::SpriteRenderer>();
      r && r->enabled() && r->sprite && r->color.a > 0 && !layers.IsHidden(r->sortingLayerName))
    out.push_back(
        {r, layers.IndexOf(r->sortingLayerName), o.transform()->position().z, out.size()});
  for (engine::Transform* child : o.transform()->children())
    Collect(*child->sceneObject(), layers, out);
}

// A sprite's size in the world, its scale included.
engine::Vector2 WorldSize(const engine::SpriteRenderer& r) {
  const engine::Vector3 scale = r.transform()->lossyScale();
  const engine::Vector2 size = r.drawnSize();
  return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

// The box round every shape, turned ones by their turned corners.
engine::Rect Bounds(const std::vector<Shape>& shapes) {
  // The limits start inside out, so the first shape sets all four.
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Shape& s : shapes) {
    const engine::Transform* t = s.renderer->transform();
    const engine::Vector2 size = WorldSize(*s.renderer);
    const float a = t->rotation() * engine::kDeg2Rad;
    // Half the width and height of the upright box round a turned sprite: 4 by 2 turned by 90
    // degrees gives hw = 1 and hh = 2.
    const float hw = (std::fabs(std::cos(a)) * size.x + std::fabs(std::sin(a)) * size.y) / 2;
    const float hh = (std::fabs(std::sin(a)) * size.x + std::fabs(std::cos(a)) * size.y) / 2;
    const engine::Vector2 at = t->position().xy();
    x0 = std::min(x0, at.x - hw);
    x1 = std::max(x1, at.x + hw);
    y0 = std::min(y0, at.y - hh);
    y1 = std::max(y1, at.y + hh);
  }
  // The unit box here and the 0.01 minimum below keep the caller's divisions by width and height
  // away from zero.
  if (shapes.empty()) return {0, 0, 1, 1};
  return {x0, y0, std::max(x1 - x0, 0.01f), std::max(y1 - y0, 0.01f)};
}

const engine::Camera* FindCamera(const engine::BuiltTree& tree) {
  for (const auto& o : tree.objects)
    if (auto* c = o->GetComponent<engine::Camera>()) return c;
  return nullptr;
}

}  // namespace

void LevelThumbnail::Clear() {
  for (engine::Transform* child : transform()->children()) engine::Destroy(child->sceneObject());
  shapes_ = 0;
}

// False means no picture was made. A level that fails to load leaves the thumbnail empty, but
// without a runtime the old picture stays.
bool LevelThumbnail::ShowScene(const std::string& sceneName) {
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!runtime) return false;
  try {
    engine::BuiltTree tree = engine::SceneLoader::BuildScene(runtime->resources(), sceneName);
    Show(tree);
    return true;
  } catch (const engine::LoadError& e) {
    Clear();
    engine::Log::Warning(e.what());
    return false;
  }
}

void LevelThumbnail::Show(const engine::BuiltTree& level) {
  Clear();
  engine::Runtime* runtime = engine::Runtime::Current();
  auto* rect = GetComponent<engine::RectTransform>();
  if (!runtime || !rect) return;

  // Declared out here because layers may point at it for the rest of the method; it is loaded only
  // when no drawing system can lend its own.
  engine::DrawingLayers fallback;
  const engine::DrawingLayers* layers = &fallback;
  if (auto* drawing = runtime->GetSystem<engine::DrawingSystem>())
    layers = &drawing->layers();
  else
    fallback.Load(runtime->resources());

  std::vector<Shape> shapes;
  for (engine::SceneObject* root : level.roots) Collect(*root, *layers, shapes);
  // As the drawing system orders them: layer, order in layer, then farther first.
  std::stable_sort(shapes.begin(), shapes.end(), [](const Shape& a, const Shape& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
      return a.renderer->sortingOrder < b.renderer->sortingOrder;
    return a.depth > b.depth;
  });

  const engine::Camera* camera = FindCamera(level);
  float halfH = camera ? camera->orthographicSize : viewHalfHeight;
  engine::Vector2 centre = camera ? camera->transform()->position().xy() : engine::Vector2{};
  const engine::Rect box = rect->rect();
  // Rect units per world unit: a box 100 high showing a half height of 5 gives 10.
  float perUnit = box.height / (2 * halfH);
  if (fitToShapes) {
    const engine::Rect all = Bounds(shapes);
    centre = {all.x + all.width / 2, all.y + all.height / 2};
    // The smaller ratio lets both sides fit: shapes 20 by 5 in a box of 100 by 50 give min(5, 10)
    // = 5.
    perUnit = std::min(box.width / all.width, box.height / all.height);
    halfH = 1e9f;  // nothing is cut
  }
  const float halfW = halfH * engine::Screen::kDesignAspect;

  for (const Shape& s : shapes) {
    const engine::Transform* t = s.renderer->transform();
    engine::Vector2 at = t->position().xy() - centre;
    engine::Vector3 scale = t->lossyScale();
    engine::Vector2 size = WorldSize(*s.renderer);
    // Half turns count as upright, within half a degree: 180.2 leaves 0.2 and -179.8 leaves 179.8.
    // A quarter turn does not, as its width and height would change places in the cut below.
    float turn = std::fmod(std::fabs(t->rotation()), 180.0f);
    const bool square = !fitToShapes && (turn < 0.5f || turn > 179.5f);
    // With halfW 8, a wall 4 wide centred at 9 spans 7 to 11; it is cut to 7 to 8, so it becomes 1
    // wide, centred at 7.5.
    if (square) {
      // Walls reach past the view's edges: the part inside is what the level shows.
      float x0 = std::max(at.x - size.x / 2, -halfW), x1 = std::min(at.x + size.x / 2, halfW);
      float y0 = std::max(at.y - size.y / 2, -halfH), y1 = std::min(at.y + size.y / 2, halfH);
      // Edges that meet or cross mean the shape lies wholly outside the view.
      if (x1 <= x0 || y1 <= y0) continue;
      at = {(x0 + x1) / 2, (y0 + y1) / 2};
      size = {x1 - x0, y1 - y0};
      // WorldSize already holds the scale, so only its sign is kept for mirroring; the full scale
      // would count twice.
      scale = {scale.x < 0 ? -1.0f : 1.0f, scale.y < 0 ? -1.0f : 1.0f, 1};
    } else {
      // A turned shape is not cut: it is kept whole or dropped by where its centre lies.
      if (std::fabs(at.x) > halfW || std::fabs(at.y) > halfH) continue;
      // The unscaled size, since the full scale goes onto the image's transform below.
      size = s.renderer->drawnSize();
    }
    // Created in sorted order, so the siblings follow the level's drawing order.
    engine::SceneObject* shape = runtime->CreateObject("Shape", transform());
    auto* r = shape->AddComponent<engine::RectTransform>();
    r->anchorMin = r->anchorMax = r->pivot = {0.5f, 0.5f};
    r->anchoredPosition = {at.x * perUnit, at.y * perUnit};
    r->sizeDelta = {size.x * perUnit, size.y * perUnit};
    shape->transform()->localRotation = t->rotation();
    // A flip becomes a negative scale, so a flipped sprite that is also mirrored by its scale
    // comes out unmirrored.
    shape->transform()->localScale = {(s.renderer->flipX ? -1.0f : 1.0f) * scale.x,
                                      (s.renderer->flipY ? -1.0f : 1.0f) * scale.y, 1};
    auto* image = shape->AddComponent<engine::Image>();
    image->sprite = s.renderer->sprite;
    image->color = s.renderer->color;
    // The radius needs the same conversion as the size, or corners would look too round or too
    // sharp.
    image->cornerRadius = s.renderer->cornerRadius * perUnit;
    // The shapes must not catch clicks meant for the control they decorate.
    image->raycastTarget = false;
    ++shapes_;
  }
}

}  // namespace game
