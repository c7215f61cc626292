#pragma once
// A door: a bar whose length follows the x component of its local scale. Opening shrinks
// it into its hinge (the object's pivot), closing grows it back out; the door type turns
// it so that it extends right, left, down or up.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "game/level/door_state.hpp"
#include "game/level/door_type.hpp"

namespace game {

class Door : public engine::Component {
  SCRIBBALL_TYPE(Door)

 public:
  static void Describe(engine::TypeBuilder<Door>& t);

  // True: keeps the rotation it has in the scene; false: turned by doorType when created.
  bool isNormalDoor = false;
  DoorType doorType = DoorType::LET_TO_RIGHT;
  // x-scale change per frame, times the physics engine's fixed time step.
  float speed = 2;
  float openScale = 0;
  float closeScale = 1;
  DoorState doorState = DoorState::OPENING;

  // The motion follows from the next frame on.
  void ChangeDoorState(DoorState state) { doorState = state; }
  // For level controls: the state by its number.
  void ChangeDoorState(int state) { doorState = static_cast<DoorState>(state); }

  // The world rotation a door type sets, in degrees; other values give 0.
  static float RotationOf(DoorType type);

  void Awake() override;
  void Update() override;
};

}  // namespace game
