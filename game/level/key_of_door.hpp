#pragma once
// A key: when an object with its tag touches it (a trigger or a solid contact) it gives
// each of its doors the goal state of the same index; a trigger key may send the
// opposite motion when the object leaves. A trigger key that does not send it back is
// taken: it fades out (its trigger stays, so it still works its doors if touched again).
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/level/door.hpp"
#include "game/level/door_state.hpp"

namespace engine {
class Collider2D;
struct Collision2D;
}  // namespace engine

namespace game {

class KeyOfDoor : public engine::Component {
  SCRIBBALL_TYPE(KeyOfDoor)

 public:
  static void Describe(engine::TypeBuilder<KeyOfDoor>& t) {
    t.Field("affectTag", &KeyOfDoor::affectTag)
        .Field("isRevertDoorStateWhenLeft", &KeyOfDoor::isRevertDoorStateWhenLeft)
        .Field("doors", &KeyOfDoor::doors)
        .Field("doorGoalStates", &KeyOfDoor::doorGoalStates);
  }

  std::string affectTag = "Ball";
  bool isRevertDoorStateWhenLeft = false;
  std::vector<engine::Ref<Door>> doors;
  // Entry i is the state given to doors[i].
  std::vector<DoorState> doorGoalStates;
  engine::Ref<engine::SpriteRenderer> spriteRender;

  void Awake() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  // revert: the opposite motion, (goal + 1) mod 2.
  void SetDoors(bool revert);

 public:
  static constexpr float kFadeSeconds = 0.35f;
};

}  // namespace game
