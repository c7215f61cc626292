#pragma once
// Moves its object's sprite between the visible and the invisible drawing layer, after
// the last visibility switch touched in the level. Only the drawing changes: colliders
// and bodies stay in the physics world. After the level's first frame the sprite fades
// in or out (a hidden one moves to the invisible layer once faded).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class AppearanceAdapter : public engine::Component {
  SCRIBBALL_TYPE(AppearanceAdapter)

 public:
  static void Describe(engine::TypeBuilder<AppearanceAdapter>& t) {
    t.Field("isVisibleWhenStart", &AppearanceAdapter::isVisibleWhenStart)
        .Field("visibleLayer", &AppearanceAdapter::visibleLayer)
        .Field("invisibleLayer", &AppearanceAdapter::invisibleLayer);
  }

  bool isVisibleWhenStart = true;
  engine::Ref<engine::SpriteRenderer> spriteRender;
  std::string visibleLayer = "Stuff";
  std::string invisibleLayer = "Invisible";

  void ChangeSortLayer(bool visible);

  void Awake() override;
  void Start() override { started_ = true; }
  void OnDestroy() override;

  static constexpr float kFadeSeconds = 0.3f;

 private:
  bool subscribed_ = false;
  bool started_ = false;
};

}  // namespace game
