#pragma once
// One per level that can turn gravity over: owns the physics engine's global gravity
// vector and flips it when a gravity switch asks.
#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/reflection.hpp"
#include "game/level/gravity_direction.hpp"

namespace game {

class GravityController : public engine::Component {
  SCRIBBALL_TYPE(GravityController)

 public:
  static void Describe(engine::TypeBuilder<GravityController>& t) {
    t.Field("settingGravityDirection", &GravityController::settingGravityDirection)
        .Field("gravityDirection", &GravityController::gravityDirection)
        .Field("originalDirection", &GravityController::originalDirection);
  }

  // The direction the level starts with.
  GravityDirection settingGravityDirection = GravityDirection::DOWN;
  GravityDirection gravityDirection = GravityDirection::DOWN;
  // The global gravity vector as found when the controller was created.
  engine::Vector2 originalDirection;

  // The property: reading gives the current direction, writing applies it.
  GravityDirection Gravity() const { return gravityDirection; }
  void Gravity(GravityDirection value);

  void OnGravityChange(int invertType);

  void Awake() override;
  // Puts the vector found at creation back, so a level left upside down does not hand
  // an inverted world to the next level's controller.
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
