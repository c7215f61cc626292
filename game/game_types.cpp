#include "game/game_types.hpp"

#include "engine/core/reflection.hpp"
#include "game/drawing/drawing_manager.hpp"
#include "game/events/event_manager.hpp"
#include "game/level/area_checker.hpp"
#include "game/level/mousey.hpp"
#include "game/state/color_data.hpp"
#include "game/state/game_manager.hpp"
#include "game/state/target_score.hpp"

namespace game {

void RegisterGameTypes() {
  engine::RegisterType<EventManager>();
  engine::RegisterType<GameManager>();
  engine::RegisterType<TargetScore>();
  engine::RegisterType<ColorData>();
  engine::RegisterType<DrawingManager>();
  engine::RegisterType<AreaChecker>();
  engine::RegisterType<Mousey>();
}

}  // namespace game
