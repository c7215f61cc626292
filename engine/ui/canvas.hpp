#pragma once
// A screen-space canvas: the root of a UI tree. Its children are laid out in reference
// pixels (1080x1920 by default, origin at the bottom-left) and shown scaled into the
// letterboxed design view, drawn over the world in hierarchy order (clipped to the view
// unless it draws outside it). Canvases with a
// higher sorting order are drawn later (on top).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/affine.hpp"

namespace engine {

class Canvas : public Component {
 public:
  SCRIBBALL_TYPE(Canvas)
  static void Describe(TypeBuilder<Canvas>& t);

  Vector2 referenceResolution{1080, 1920};
  int sortingOrder = 0;
  // Drawn without the view's clip, so elements laid out past the canvas's edges reach
  // over the bars beside (or above and below) the view: a full-window veil.
  bool drawsOutsideView = false;

  // Canvas units to screen pixels (bottom-left origin) and its inverse.
  Affine2 CanvasToScreen() const;
  Vector2 ScreenToCanvas(Vector2 screen) const;
  // Screen pixels per canvas unit.
  float scaleFactor() const;

  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases in drawing order (sorting order, then the order they were enabled).
  static std::vector<Canvas*> InDrawingOrder();
};

}  // namespace engine
