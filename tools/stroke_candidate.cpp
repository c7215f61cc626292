#include "tools/stroke_candidate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {

namespace {

// A hand's pace: about seven world units a second at 60 frames a second, as the recorded
// solutions are drawn.
constexpr float kStepPerFrame = 0.12f;
// Frames between the release of a stroke and the press of the next.
constexpr int kNextStrokeGap = 20;

// Appends the pointer events of a stroke pressed at frame `at`; returns the release frame.
int Draw(const Stroke& s, int at, std::vector<app::ReplayEvent>& events) {
  const float rad = s.angle * 3.14159265f / 180.0f;
  const float dx = std::cos(rad), dy = std::sin(rad);
  const int steps = std::max(2, static_cast<int>(std::ceil(s.length / kStepPerFrame)));
  auto point = [&](int i) {
    float t = static_cast<float>(i) / steps;
    float side = s.bend * s.length * 4 * t * (1 - t);  // a parabola, its height at the middle
    return std::pair{s.x + dx * s.length * t - dy * side, s.y + dy * s.length * t + dx * side};
  };
  auto add = [&](int frame, app::PointerAction action, std::pair<float, float> p) {
    events.push_back({1, static_cast<uint64_t>(frame), action, p.first, p.second});
  };
  add(at, app::PointerAction::PRESS, point(0));
  for (int i = 1; i <= steps; ++i) add(at + i, app::PointerAction::MOVE, point(i));
  add(at + steps + 1, app::PointerAction::RELEASE, point(steps));
  return at + steps + 1;
}

}  // namespace

app::Replay ReplayOf(const Candidate& c, const std::string& scene, int settle) {
  app::Replay r;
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

std::string Describe(const Candidate& c) {
  std::string text;
  char buf[160];
  for (const Stroke& s : c.strokes) {
    std::snprintf(buf, sizeof buf, "%s(%.2f,%.2f) angle %.1f length %.2f bend %.2f at %d",
                  text.empty() ? "" : " + ", s.x, s.y, s.angle, s.length, s.bend, s.moment);
    text += buf;
  }
  return text;
}

nlohmann::json ToJson(const Candidate& c) {
  nlohmann::json strokes = nlohmann::json::array();
  // Kept to four places: read back as floats they are the same strokes.
  auto kept = [](float v) { return std::round(v * 1e4) / 1e4; };
  for (const Stroke& s : c.strokes)
    strokes.push_back(
        {kept(s.x), kept(s.y), kept(s.angle), kept(s.length), kept(s.bend), s.moment});
  return strokes;
}

bool FromJson(const nlohmann::json& j, Candidate& out) {
  out.strokes.clear();
  if (!j.is_array() || j.empty()) return false;
  for (const auto& s : j) {
    if (!s.is_array() || s.size() != 6) return false;
    for (const auto& v : s)
      if (!v.is_number()) return false;
    if (!s[5].is_number_integer() || s[5].get<int>() < 0) return false;
    out.strokes.push_back({s[0].get<float>(), s[1].get<float>(), s[2].get<float>(),
                           s[3].get<float>(), s[4].get<float>(), s[5].get<int>()});
  }
  return true;
}

}  // namespace tools
