#pragma once
// On each ball: tints the ball with the colour of the last gravity switch kind it passed.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class BallController : public engine::Component {
  SCRIBBALL_TYPE(BallController)

 public:
  static void Describe(engine::TypeBuilder<BallController>& t) {
    t.Field("gravityColors", &BallController::gravityColors);
  }

  // Indexed by InvertType value.
  std::vector<engine::Color> gravityColors;
  engine::Ref<engine::SpriteRenderer> myRenderer;

  // id is the switch kind, not the resulting direction.
  void OnGravityChange(int id);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
