/*
 * Each LateUpdate converts the banner heights to canvas units and passes them to Apply, which
 * works only when they have changed. Apply first restores the layout stored by Awake and then
 * shifts or scales that, so successive banner changes never add up.
 */
#include "game/screens/banner_clearance.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "framework/monetization/zo_monetization.hpp"

namespace game {

void BannerClearance::Describe(engine::TypeBuilder<BannerClearance>& t) {
  t.Field("mode", &BannerClearance::mode);
}

void BannerClearance::Awake() {
  if (auto* rt = GetComponent<engine::RectTransform>()) {
    baseAnchoredPosition_ = rt->anchoredPosition;
    baseSizeDelta_ = rt->sizeDelta;
  }
  baseScale_ = sceneObject()->transform()->localScale;
}

void BannerClearance::LateUpdate() {
  auto* canvas = sceneObject()->GetComponentInParent<engine::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 0;
  // Without a canvas or a positive scale the heights cannot be converted, so the last layout
  // stands.
  if (!(scale > 0)) return;
  using framework::AdType;
  using framework::ZoMonetization;
  Apply(ZoMonetization::BannerHeight(AdType::BANNER_TOP) / scale,
        ZoMonetization::BannerHeight(AdType::BANNER_BOTTOM) / scale);
}

void BannerClearance::Apply(float top, float bottom) {
  if (top == top_ && bottom == bottom_) return;
  top_ = top;
  bottom_ = bottom;
  auto* rt = GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::Transform* transform = sceneObject()->transform();
  rt->anchoredPosition = baseAnchoredPosition_;
  rt->sizeDelta = baseSizeDelta_;
  transform->localScale = baseScale_;
  if (top <= 0 && bottom <= 0) return;

  if (mode == BannerClearanceMode::MOVE) {
    // With pivot 0.5, top 100 and bottom 50, the position moves by 25 - 50 = -25 and the height
    // shrinks by 150: the top edge drops 100 and the bottom edge rises 50.
    if (rt->anchorMin.y != rt->anchorMax.y) {
      // Stretched: the top edge comes down, the bottom edge up.
      rt->anchoredPosition.y += bottom * (1 - rt->pivot.y) - top * rt->pivot.y;
      rt->sizeDelta.y -= top + bottom;
    } else if (rt->anchorMin.y >= 0.5f) {
      rt->anchoredPosition.y -= top;
    } else {
      rt->anchoredPosition.y += bottom;
    }
    return;
  }

  // FIT: the canvas's height maps onto the free band, about the canvas's middle across.
  auto* canvas = sceneObject()->GetComponentInParent<engine::Canvas>();
  if (!canvas) return;
  const engine::Vector2 size = canvas->referenceResolution;
  // A height of 1000 with bands of 150 and 50 gives s = 0.8. The floor of 0.1 keeps the element
  // from vanishing or turning over when the bands fill the canvas.
  const float s = std::max(0.1f, (size.y - top - bottom) / size.y);
  const engine::Rect r = rt->rect();
  const engine::Vector2 pivot{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height};
  const engine::Vector2 placed{size.x * 0.5f + (pivot.x - size.x * 0.5f) * s, bottom + pivot.y * s};
  rt->anchoredPosition = rt->anchoredPosition + (placed - pivot);
  transform->localScale = {baseScale_.x * s, baseScale_.y * s, baseScale_.z};
}

}  // namespace game
