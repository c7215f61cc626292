#pragma once
// Keeps a UI element clear of the banner adverts shown at the screen's edges.
//
// MOVE: an element anchored to the top moves down below a top banner, one anchored to
// the bottom moves up above a bottom banner, and one stretched over the height gives up
// both bands. FIT: the element is scaled down and moved so that it sits in the band
// left between the banners where it sat on the whole canvas; a screen whose parts all
// fit so shrinks into the free band as one picture.
//
// The layout is taken when the component wakes and given back once no banner shows; it
// changes nothing while none does, so other code may still place the element then.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"

namespace game {

enum class BannerClearanceMode : int { MOVE = 0, FIT = 1 };

class BannerClearance : public engine::Component {
  SCRIBBALL_TYPE(BannerClearance)

 public:
  static void Describe(engine::TypeBuilder<BannerClearance>& t);

  BannerClearanceMode mode = BannerClearanceMode::MOVE;

  void Awake() override;
  void LateUpdate() override;

  // Places the element for bands of these heights (canvas units) at the top and bottom.
  void Apply(float top, float bottom);

 private:
  engine::Vector2 baseAnchoredPosition_;
  engine::Vector2 baseSizeDelta_;
  engine::Vector3 baseScale_{1, 1, 1};
  float top_ = 0, bottom_ = 0;
};

}  // namespace game

SCRIBBALL_ENUM_NAMES(game::BannerClearanceMode, {"MOVE", 0}, {"FIT", 1})
