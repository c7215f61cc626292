#include "game/level/ball_controller.hpp"
#include "engine/core/scene_object.hpp"

#include "game/events/event_manager.hpp"

namespace game {

void BallController::Awake() {
  myRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
  EventManager::onGravityChange.Subscribe(this, &BallController::OnGravityChange);
  subscribed_ = true;
}

void BallController::OnDestroy() {
  if (!subscribed_) return;
  EventManager::onGravityChange.Unsubscribe(this, &BallController::OnGravityChange);
  subscribed_ = false;
}

void BallController::OnGravityChange(int id) {
  // A switch kind without a colour is a level-data fault: the ball keeps its colour.
  if (id < 0 || id >= static_cast<int>(gravityColors.size())) return;
  if (engine::SpriteRenderer* r = myRenderer.get()) r->color = gravityColors[id];
}

}  // namespace game
