/*
 * Turns a ball's entry into a gravity event whose int both GravityController and BallController
 * interpret in their own way.
 */
#include "game/level/invert_gravity_trigger.hpp"

#include "engine/physics/collider2d.hpp"
#include "game/events/event_manager.hpp"

namespace game {

void InvertGravityTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (other && other->CompareTag("Ball")) EventManager::ChangeGravity(static_cast<int>(invertType));
}

}  // namespace game
