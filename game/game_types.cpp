#include "game/game_types.hpp"

#include "engine/core/reflection.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/color_data.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/target_score.hpp"

namespace game {

void RegisterGameTypes() {
  engine::RegisterType<EventManager>();
  engine::RegisterType<GameManager>();
  engine::RegisterType<TargetScore>();
  engine::RegisterType<ColorData>();
}

}  // namespace game
