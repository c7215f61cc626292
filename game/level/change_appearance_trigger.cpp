/*
 * Filters trigger entries by tag and passes this switch's fixed flag on through the event manager.
 */
#include "game/level/change_appearance_trigger.hpp"

#include "engine/physics/collider2d.hpp"
#include "game/events/event_manager.hpp"

namespace game {

void ChangeAppearanceTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->CompareTag(affectTag)) EventManager::ChangeAppearance(visible);
}

}  // namespace game
