/*
 * OnEnable places the mark from the stored setting, while the colour event places it from the id
 * it carries; both end in Place. The subscription lasts from Awake to OnDestroy, so a hidden
 * window still follows changes.
 */
#include "game/screens/color_mark.hpp"

#include "engine/storage/settings_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void ColorMark::Awake() {
  EventManager::onColorChange.Subscribe(this, &ColorMark::OnColorChange);
  subscribed_ = true;
}

void ColorMark::OnEnable() {
  Place(engine::Settings::GetInt(GameManager::kColorKey, 0));
}

void ColorMark::OnDestroy() {
  if (!subscribed_) return;
  EventManager::onColorChange.Unsubscribe(this, &ColorMark::OnColorChange);
  subscribed_ = false;
}

void ColorMark::Place(int colorID) {
  if (!mark.alive()) return;
  // A stored colour outside the palette draws the lines in colour 0 (ColorData::ColorAt).
  if (colorID < 0 || colorID >= static_cast<int>(buttons.size())) colorID = 0;
  // Checked again after the fallback, because with an empty list, or a button that is gone, even
  // colour 0 has no place to mark.
  const bool known =
      colorID < static_cast<int>(buttons.size()) && buttons[static_cast<size_t>(colorID)].alive();
  marked_ = known ? colorID : -1;
  if (mark->activeSelf() != known) mark->SetActive(known);
  if (!known) return;
  auto* to = mark->GetComponent<engine::RectTransform>();
  auto* from = buttons[static_cast<size_t>(colorID)]->GetComponent<engine::RectTransform>();
  if (!to || !from) return;
  // Only anchors and position are copied; the mark keeps its own size and pivot.
  to->anchorMin = from->anchorMin;
  to->anchorMax = from->anchorMax;
  to->anchoredPosition = from->anchoredPosition;
}

}  // namespace game
