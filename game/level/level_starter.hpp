#pragma once
// Starts the level on its first frame by raising the level-start event, for level scenes
// opened without a playing screen to do it.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"
#include "game/events/event_manager.hpp"

namespace game {

class LevelStarter : public engine::Component {
  SCRIBBALL_TYPE(LevelStarter)

 public:
  static void Describe(engine::TypeBuilder<LevelStarter>&) {}

  void Start() override { EventManager::StartLevel(); }
};

}  // namespace game
