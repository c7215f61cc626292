/*
 * Adds up the widths of the shown children and the gaps between them, then places each child from
 * the left end of that centred span.
 */
#include "engine/ui/row_layout.hpp"

#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void RowLayout::Arrange() {
  std::vector<RectTransform*> shown;
  float width = 0;
  for (Transform* child : transform()->children()) {
    SceneObject* o = child->sceneObject();
    auto* rt = o->GetComponent<RectTransform>();
    if (o->IsDestroyed() || !o->activeSelf() || !rt) continue;
    width += (shown.empty() ? 0 : spacing) + rt->sizeDelta.x;
    shown.push_back(rt);
  }
  float x = -width * 0.5f;
  for (RectTransform* rt : shown) {
    rt->anchorMin.x = rt->anchorMax.x = 0.5f;
    // Widths 100 and 200 with spacing 20 start at -160; centred pivots land at -110 and 60.
    rt->anchoredPosition.x = x + rt->pivot.x * rt->sizeDelta.x;
    x += rt->sizeDelta.x + spacing;
  }
}

}  // namespace engine
