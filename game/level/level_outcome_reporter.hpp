#pragma once
// Tells the replay hook what the level did: each level start, a finished level and a
// game over, as the game's events report them. One per level set-up.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class LevelOutcomeReporter : public engine::Component {
  SCRIBBALL_TYPE(LevelOutcomeReporter)

 public:
  static void Describe(engine::TypeBuilder<LevelOutcomeReporter>&) {}

  void OnStartLevel();
  void OnFinishLevel(int level);
  void OnGameOver();

  void Awake() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
