/*
 * Caches the body and normalises the direction before Setup, so overrides can use both.
 */
#include "game/level/move_stuff.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void MoveStuff::Awake() {
  myRig2D = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  moveDirection = moveDirection.Normalized();
  Setup();
}

}  // namespace game
