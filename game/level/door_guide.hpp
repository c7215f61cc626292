#pragma once
// Draws where a door reaches when it is closed: a faint world-space line from its hinge
// (the object's pivot) along the door to the end of its closed length, laid once on the
// first frame, so a door that starts folded shows from the first picture where it will
// grow. The door's bar is one unit long at an x scale of 1 (the prefab), so the closed
// length is its closeScale. Drawing only; it changes nothing in play.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class DoorGuide : public engine::Component {
  SCRIBBALL_TYPE(DoorGuide)

 public:
  static void Describe(engine::TypeBuilder<DoorGuide>&) {}

  void Start() override;
};

}  // namespace game
