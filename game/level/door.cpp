#include "game/level/door.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"

namespace game {

void Door::Describe(engine::TypeBuilder<Door>& t) {
  t.Field("isNormalDoor", &Door::isNormalDoor)
      .Field("doorType", &Door::doorType)
      .Field("speed", &Door::speed)
      .Field("openScale", &Door::openScale)
      .Field("closeScale", &Door::closeScale)
      .Field("doorState", &Door::doorState)
      .Method("ChangeDoorState", static_cast<void (Door::*)(int)>(&Door::ChangeDoorState));
}

float Door::RotationOf(DoorType type) {
  switch (type) {
    case DoorType::LET_TO_RIGHT:
      return 0;
    case DoorType::RIGHT_TO_LEFT:
      return 180;
    case DoorType::UP_TO_DOWN:
      return 270;
    case DoorType::DOWN_TO_UP:
      return 90;
  }
  return 0;
}

void Door::Awake() {
  if (!isNormalDoor) transform()->SetRotation(RotationOf(doorType));
}

void Door::Update() {
  // The step is the fixed time step once per rendered frame, and the bound tests come
  // before the step: a door ends less than one step beyond its bound.
  const float step = speed * engine::Time::fixedDeltaTime();
  engine::Transform* t = transform();
  if (doorState == DoorState::CLOSING && t->localScale.x <= closeScale)
    t->localScale = {t->localScale.x + step, t->localScale.y, t->localScale.z};
  if (doorState == DoorState::OPENING && t->localScale.x >= openScale)
    t->localScale = {t->localScale.x - step, t->localScale.y, t->localScale.z};
}

}  // namespace game
