#include "game/level/appearance_adapter.hpp"
#include "engine/core/scene_object.hpp"

#include "game/events/event_manager.hpp"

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
  if (engine::SpriteRenderer* r = spriteRender.get())
    r->sortingLayerName = visible ? visibleLayer : invisibleLayer;
}

}  // namespace game
