/*
 * Projects the mover's two amplitudes onto its direction and hands the two end points to the line
 * renderer once.
 */
#include "game/level/motion_guide.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/line_renderer.hpp"
#include "game/level/straight_move.hpp"

namespace game {

void MotionGuide::Start() {
  auto* line = GetComponent<engine::LineRenderer>();
  auto* mover = GetComponent<straightMove>();
  if (!line || !mover) return;
  engine::Vector2 d = mover->moveDirection;
  float along = mover->IsVertical() ? d.y : d.x;
  // True only for a zero direction; the line is emptied and the division below is avoided.
  if (along == 0) {
    line->SetPositions({});
    return;
  }
  engine::Vector3 p = transform()->position();
  auto at = [&](float amplitude) {
    // Direction (0.6, 0.8) and amplitude 4 give an offset of (3, 4).
    engine::Vector2 q = engine::Vector2{p.x, p.y} + d * (amplitude / along);
    return engine::Vector3{q.x, q.y, p.z};
  };
  line->useWorldSpace = true;
  line->SetPositions({at(mover->minAmplitude), at(mover->maxAmplitude)});
}

}  // namespace game
