/*
 * Counts balls down on a shared counter and lets one goal per scene announce the finish.
 */
#include "game/level/check_for_ball.hpp"

#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/target_score.hpp"

namespace game {

engine::Ref<CheckForBall> CheckForBall::finisher_;

void CheckForBall::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->CompareTag("Ball")) return;
  engine::SceneObject* ball = other->sceneObject();
  // A ball already taken (it touched two goal colliders in one step) counts once.
  if (!ball || ball->IsDestroyed()) return;
  engine::Destroy(ball);
  --TargetScore::countdownGoal;
  if (TargetScore::countdownGoal > 0) return;
  // With a goal of 2 and three balls, the counter goes 1, 0, -1; the third ball stops here.
  if (CheckForBall* f = finisher_.get(); f && f->sceneObject()->scene() == sceneObject()->scene())
    return;
  // Recorded before the event, so handlers already find the level claimed.
  finisher_ = engine::Ref<CheckForBall>(this);
  EventManager::FinishLevel(GameManager::playingLevel);
}

}  // namespace game
