#include "app/stroke_replay.hpp"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// A hand's pace: about seven world units a second at 60 frames a second, as the recorded
// solutions are drawn.
constexpr float kStepPerFrame = 0.12f;
// Frames between the release of a stroke and the press of the next.
constexpr int kNextStrokeGap = 20;

// Appends the pointer events of a stroke pressed at frame `at`; returns the release frame.
int Draw(const Stroke& s, int at, std::vector<ReplayEvent>& events) {
  const float rad = s.angle * 3.14159265f / 180.0f;
  const float dx = std::cos(rad), dy = std::sin(rad);
  const int steps = std::max(2, static_cast<int>(std::ceil(s.length / kStepPerFrame)));
  auto point = [&](int i) {
    float t = static_cast<float>(i) / steps;
    float side = s.bend * s.length * 4 * t * (1 - t);  // a parabola, its height at the middle
    return std::pair{s.x + dx * s.length * t - dy * side, s.y + dy * s.length * t + dx * side};
  };
  auto add = [&](int frame, PointerAction action, std::pair<float, float> p) {
    events.push_back({1, static_cast<uint64_t>(frame), action, p.first, p.second});
  };
  add(at, PointerAction::PRESS, point(0));
  for (int i = 1; i <= steps; ++i) add(at + i, PointerAction::MOVE, point(i));
  add(at + steps + 1, PointerAction::RELEASE, point(steps));
  return at + steps + 1;
}

}  // namespace

Replay ReplayOf(const Candidate& c, const std::string& scene, int settle) {
  Replay r;
  r.version = 1;
  r.scene = scene;
  r.outcome = engine::PlayOutcome::FINISHED;
  r.settle = static_cast<uint64_t>(settle);
  int next = 0;
  for (const Stroke& s : c.strokes) {
    int at = std::max(s.moment, next);
    next = Draw(s, at, r.events) + kNextStrokeGap;
  }
  return r;
}

}  // namespace app
