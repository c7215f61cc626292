#pragma once
// Shows how many balls are home in a level that needs more than one ("1/2"); in a level
// of one ball its plate stays hidden.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class BallCounter : public engine::Component {
  SCRIBBALL_TYPE(BallCounter)

 public:
  static void Describe(engine::TypeBuilder<BallCounter>& t) {
    t.Field("label", &BallCounter::label).Field("plate", &BallCounter::plate);
  }

  engine::Ref<engine::Text> label;
  engine::Ref<engine::SceneObject> plate;

  void Update() override;
};

}  // namespace game
