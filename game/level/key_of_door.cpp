/*
 * Sends the listed doors to their goal states when a tagged object touches the key, by collision
 * or trigger, and can reverse them when it leaves a trigger.
 */
#include "game/level/key_of_door.hpp"
#include "engine/core/scene_object.hpp"

#include <algorithm>

#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "game/level/sprite_fade.hpp"

namespace game {

void KeyOfDoor::Awake() {
  spriteRender = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
}

void KeyOfDoor::SetDoors(bool revert) {
  // Doors without a goal state (a short array) or gone from the scene are left alone.
  size_t n = std::min(doors.size(), doorGoalStates.size());
  for (size_t i = 0; i < n; ++i) {
    Door* door = doors[i].get();
    if (!door) continue;
    DoorState goal = doorGoalStates[i];
    // Swaps the two states: 0 becomes 1, and 1 becomes (1 + 1) % 2 = 0. The result comes from the
    // goal, not from the state the door had before.
    if (revert) goal = static_cast<DoorState>((static_cast<int>(goal) + 1) % 2);
    door->ChangeDoorState(goal);
  }
}

void KeyOfDoor::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (collision.collider && collision.collider->CompareTag(affectTag)) SetDoors(false);
}

void KeyOfDoor::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->CompareTag(affectTag)) return;
  SetDoors(false);
  // A key that reverts stays visible because it can be used again.
  if (!isRevertDoorStateWhenLeft) FadeOf(*sceneObject()).FadeTo(0, kFadeSeconds);
}

void KeyOfDoor::OnTriggerExit2D(engine::Collider2D* other) {
  if (isRevertDoorStateWhenLeft && other && other->CompareTag(affectTag)) SetDoors(true);
}

}  // namespace game
