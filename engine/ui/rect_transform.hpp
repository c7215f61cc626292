#pragma once
// The placement of a UI element inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (a fraction of its own), the position of the pivot from
// the anchors and the size beyond the anchors' span, all in canvas units. The object's
// Transform adds its scale and rotation about the pivot.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Component {
 public:
  SCRIBBALL_TYPE(RectTransform)
  static void Describe(TypeBuilder<RectTransform>& t);

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};

  // The rectangle inside a parent rectangle (both in the parent's units).
  Rect RectIn(const Rect& parent) const;
  // The rectangle on its canvas (canvas units), scale and rotation left aside.
  Rect rect() const;
};

}  // namespace engine
