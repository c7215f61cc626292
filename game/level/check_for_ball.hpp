#pragma once
// On the goal (a trigger): removes each arriving ball, counts it against the level's
// goal and raises the finished-level event once enough balls have arrived.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class CheckForBall : public engine::Component {
  SCRIBBALL_TYPE(CheckForBall)

 public:
  static void Describe(engine::TypeBuilder<CheckForBall>&) {}

  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // Test-only: forgets the level finished in the current scene.
  static void ResetForTests() { finisher_.reset(); }

 private:
  // The goal that raised the finished-level event; while it lives, the level of its
  // scene is not finished again (more balls than the goal count, or a second goal).
  static engine::Ref<CheckForBall> finisher_;
};

}  // namespace game
