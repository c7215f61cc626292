/*
 * Listens for the appearance event from Awake to OnDestroy and turns each visibility value into a
 * sorting layer, at once before Start and through a fade after it.
 */
#include "game/level/appearance_adapter.hpp"
#include "engine/core/scene_object.hpp"

#include "game/events/event_manager.hpp"
#include "game/level/sprite_fade.hpp"

namespace game {

void AppearanceAdapter::Awake() {
  spriteRender = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
  ChangeSortLayer(isVisibleWhenStart);
  EventManager::onChangeAppearance.Subscribe(this, &AppearanceAdapter::ChangeSortLayer);
  subscribed_ = true;
}

void AppearanceAdapter::OnDestroy() {
  if (!subscribed_) return;
  EventManager::onChangeAppearance.Unsubscribe(this, &AppearanceAdapter::ChangeSortLayer);
  subscribed_ = false;
}

void AppearanceAdapter::ChangeSortLayer(bool visible) {
  // The layer names are fields so a level may use its own; both default to the
  // project's "Stuff" and "Invisible".
  engine::SpriteRenderer* r = spriteRender.get();
  if (!r) return;
  if (!started_) {
    r->sortingLayerName = visible ? visibleLayer : invisibleLayer;
    return;
  }
  SpriteFade& fade = FadeOf(*sceneObject());
  if (visible) {
    // Only a fully hidden sprite starts from 0; one caught halfway through fading out is still on
    // its old layer and brightens from where it is.
    if (r->sortingLayerName == invisibleLayer) fade.Set(0);
    r->sortingLayerName = visibleLayer;
    fade.FadeTo(1, kFadeSeconds);
  } else if (r->sortingLayerName != invisibleLayer) {
    fade.FadeTo(0, kFadeSeconds, [this, &fade] {
      if (engine::SpriteRenderer* hidden = spriteRender.get())
        hidden->sortingLayerName = invisibleLayer;
      // The layer now does the hiding, so the fade level goes back to full.
      fade.Set(1);
    });
  }
}

}  // namespace game
