#include "game/level/door_guide.hpp"

#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/level/door.hpp"

namespace game {

void DoorGuide::Start() {
  auto* line = GetComponent<engine::LineRenderer>();
  auto* door = GetComponent<Door>();
  if (!line || !door) return;
  // Start runs after every Awake, so a door turned by its type is turned already.
  const float angle = transform()->rotation() * engine::kDeg2Rad;
  const engine::Vector3 hinge = transform()->position();
  const engine::Vector3 end{hinge.x + std::cos(angle) * door->closeScale,
                            hinge.y + std::sin(angle) * door->closeScale, hinge.z};
  line->useWorldSpace = true;
  line->SetPositions({hinge, end});
}

}  // namespace game
