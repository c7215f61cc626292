/*
 * Keeps one base vector and applies it or its negation, so repeated flips never accumulate; events
 * choose the direction and destruction restores the base.
 */
#include "game/level/gravity_controller.hpp"

#include "engine/physics/physics2d.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/invert_type.hpp"

namespace game {

void GravityController::Awake() {
  // Must be read before the next line, because Gravity() builds its result from this vector.
  originalDirection = engine::Physics2D::gravity();
  Gravity(settingGravityDirection);
  EventManager::onGravityChange.Subscribe(this, &GravityController::OnGravityChange);
  subscribed_ = true;
}

void GravityController::OnDestroy() {
  if (!subscribed_) return;
  EventManager::onGravityChange.Unsubscribe(this, &GravityController::OnGravityChange);
  subscribed_ = false;
  if (engine::Physics2D::world()) engine::Physics2D::SetGravity(originalDirection);
}

void GravityController::Gravity(GravityDirection value) {
  gravityDirection = value;
  engine::Physics2D::SetGravity(value == GravityDirection::DOWN ? originalDirection
                                                                : -originalDirection);
}

void GravityController::OnGravityChange(int invertType) {
  // INVERT toggles 0 to 1 and 1 to 0; ONLY_DOWN and ONLY_UP share their numbers with DOWN and UP,
  // so they pass straight through.
  int next = invertType == static_cast<int>(InvertType::INVERT)
                 ? (static_cast<int>(gravityDirection) + 1) % 2
                 : invertType;
  Gravity(static_cast<GravityDirection>(next));
}

}  // namespace game
