/*
 * Works out where a UI element lies from its anchors, pivot and size. RectIn takes one step from a
 * parent rectangle to a child, and rect repeats it from the canvas down; an object without a
 * RectTransform passes its parent's rectangle on unchanged.
 */
#include "engine/ui/rect_transform.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"

namespace engine {

void RectTransform::Describe(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

Rect RectTransform::RectIn(const Rect& parent) const {
  float ax0 = parent.x + anchorMin.x * parent.width, ax1 = parent.x + anchorMax.x * parent.width;
  float ay0 = parent.y + anchorMin.y * parent.height, ay1 = parent.y + anchorMax.y * parent.height;
  // Equal anchors span nothing, so sizeDelta is then the whole size. With the defaults in a parent
  // 1080 wide, both anchors fall at 540, w is 100, px is 540 and the left edge is 490.
  float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - pivot.x * w, py - pivot.y * h, w, h};
}

Rect RectTransform::rect() const {
  // The parent chain up to the canvas, then down again.
  std::vector<const SceneObject*> chain;
  for (const Transform* t = transform(); t; t = t->parent()) {
    const SceneObject* o = t->sceneObject();
    // Stops at the nearest canvas before its object joins the chain, so a RectTransform on the
    // canvas object itself has no effect.
    if (o->GetComponent<Canvas>()) {
      const Canvas* c = o->GetComponent<Canvas>();
      Rect r{0, 0, c->referenceResolution.x, c->referenceResolution.y};
      for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->RectIn(r);
      return r;
    }
    chain.push_back(o);
  }
  // Without a canvas above, the default reference size stands in for one.
  Rect r{0, 0, 1080, 1920};
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    if (auto* rt = (*it)->GetComponent<RectTransform>()) r = rt->RectIn(r);
  return r;
}

}  // namespace engine
