/*
 * Maps reference pixels onto the design view and keeps a registry of enabled canvases. OnEnable
 * installs the UI system when a runtime exists and registers the canvas, OnDisable takes it out,
 * and InDrawingOrder returns a filtered, sorted copy. The mapping is worked out from the current
 * viewport on each call, so no stored scale can go stale.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {
std::vector<Canvas*>& CanvasRegistry() {
  // Never destroyed: a runtime torn down at program exit may still take components out.
  static auto* canvases = new std::vector<Canvas*>();
  return *canvases;
}
}  // namespace

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Field("drawsOutsideView", &Canvas::drawsOutsideView);
}

float Canvas::scaleFactor() const {
  Viewport v = Camera::DesignViewport();
  float rx = referenceResolution.x > 0 ? referenceResolution.x : 1080;
  float ry = referenceResolution.y > 0 ? referenceResolution.y : 1920;
  // The smaller ratio lets the whole reference fit: a 540x1200 view over 1080x1920 gives min(0.5,
  // 0.625) = 0.5.
  return std::min(v.width / rx, v.height / ry);
}

Affine2 Canvas::CanvasToScreen() const {
  Viewport v = Camera::DesignViewport();
  float s = scaleFactor();
  float rx = referenceResolution.x > 0 ? referenceResolution.x : 1080;
  float ry = referenceResolution.y > 0 ? referenceResolution.y : 1920;
  // Half the leftover goes on each side: at scale 0.5 in that 1200-high view the canvas is 960
  // high and starts 120 above the view's bottom.
  return {{s, 0}, {0, s}, {v.x + (v.width - rx * s) * 0.5f, v.y + (v.height - ry * s) * 0.5f}};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
  Affine2 m = CanvasToScreen();
  float s = m.ex.x > 0 ? m.ex.x : 1;
  return (screen - m.origin) / s;
}

void Canvas::OnEnable() {
  if (Runtime* rt = Runtime::Current()) UiSystem::Install(*rt);
  auto& all = CanvasRegistry();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Canvas::OnDisable() {
  std::erase(CanvasRegistry(), this);
}

std::vector<Canvas*> Canvas::InDrawingOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : CanvasRegistry())
    if (!c->IsDestroyed() && c->IsActiveAndEnabled()) out.push_back(c);
  // A stable sort, so canvases with equal sortingOrder keep their registry order.
  std::stable_sort(out.begin(), out.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace engine
