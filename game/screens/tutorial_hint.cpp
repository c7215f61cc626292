/*
 * Loops a drawing gesture from a single clock: Update adds the frame time to it, and Pose turns
 * that time into a place on the path, a hand scale and a set of line points. Nothing else is
 * carried from frame to frame, so a pose follows from the time alone. A press switches the whole
 * object off, which ends the loop.
 */
#include "game/screens/tutorial_hint.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"

namespace game {

void TutorialHint::Describe(engine::TypeBuilder<TutorialHint>& t) {
  t.Field("path", &TutorialHint::path)
      .Field("hand", &TutorialHint::hand)
      .Field("trail", &TutorialHint::trail)
      .Field("drawSeconds", &TutorialHint::drawSeconds)
      .Field("restSeconds", &TutorialHint::restSeconds);
}

engine::Vector2 TutorialHint::PointAlong(const std::vector<engine::Vector2>& path, float fraction) {
  if (path.empty()) return {};
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += engine::Vector2::Distance(path[i - 1], path[i]);
  float want = std::clamp(fraction, 0.0f, 1.0f) * total;
  for (size_t i = 1; i < path.size(); ++i) {
    float length = engine::Vector2::Distance(path[i - 1], path[i]);
    // The length test passes over repeated points, which would divide by zero. Halfway along
    // segments of 2 and 6, want starts at 4, drops to 2 after the first and lands a third into the
    // second.
    if (want <= length && length > 0)
      return path[i - 1] + (path[i] - path[i - 1]) * (want / length);
    want -= length;
  }
  // Reached when rounding leaves want just past the end, or when there is no segment with a
  // length.
  return path.back();
}

void TutorialHint::Start() {
  if (trail.alive()) trail->useWorldSpace = true;
  Pose(0);
}

void TutorialHint::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    sceneObject()->SetActive(false);
    return;
  }
  time_ += engine::Runtime::Current()->deltaTime();
  Pose(time_);
}

void TutorialHint::Pose(float t) {
  const bool hasHand = path.size() >= 2;
  if (hand.alive() && hand->activeSelf() != hasHand) hand->SetActive(hasHand);
  if (!hasHand) return;
  // A short press at the start, the drag, then the finished line rests.
  const float press = 0.3f, cycle = press + drawSeconds + restSeconds;
  // With the default times a cycle is 3.1 s: t = 4 gives phase 0.9, and along is 0.6 / 1.6 =
  // 0.375.
  float phase = std::fmod(std::max(t, 0.0f), cycle);
  float along = std::clamp((phase - press) / std::max(drawSeconds, 0.01f), 0.0f, 1.0f);
  engine::Vector2 at = PointAlong(path, along);
  if (hand.alive()) {
    hand->transform()->SetPosition({at.x, at.y, 0});
    // The hand lifts a little while it rests, and pushes down at the press.
    float lift = phase < press ? 0.9f + 0.1f * (phase / press) : 1.0f;
    hand->transform()->localScale = {lift, lift, 1};
  }
  if (!trail.alive()) return;
  std::vector<engine::Vector3> drawn;
  if (phase >= press) {
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
      float f = along * static_cast<float>(i) / steps;
      engine::Vector2 p = PointAlong(path, f);
      drawn.push_back({p.x, p.y, 0});
    }
  }
  trail->SetPositions(drawn);
}

}  // namespace game
