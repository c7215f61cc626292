/*
 * Turns candidate strokes into readable text and into JSON and back, with ToJson and FromJson
 * sharing one field order.
 */
#include "tools/stroke_candidate.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {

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
  // Rounding in double turns 0.2f, about 0.200000003, into a plain 0.2.
  for (const Stroke& s : c.strokes)
    strokes.push_back(
        {kept(s.x), kept(s.y), kept(s.angle), kept(s.length), kept(s.bend), s.moment});
  return strokes;
}

// An empty list is refused, so ToJson of a candidate without strokes does not read back. On false,
// `out` may hold the strokes before the bad one.
bool FromJson(const nlohmann::json& j, Candidate& out) {
  out.strokes.clear();
  if (!j.is_array() || j.empty()) return false;
  for (const auto& s : j) {
    if (!s.is_array() || s.size() != 6) return false;
    for (const auto& v : s)
      if (!v.is_number()) return false;
    // The moment must be a JSON integer: 10 passes, 10.0 and -1 do not.
    if (!s[5].is_number_integer() || s[5].get<int>() < 0) return false;
    out.strokes.push_back({s[0].get<float>(), s[1].get<float>(), s[2].get<float>(),
                           s[3].get<float>(), s[4].get<float>(), s[5].get<int>()});
  }
  return true;
}

}  // namespace tools
