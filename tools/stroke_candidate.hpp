// A candidate stroke a player might draw, and the replay that draws it at a hand's pace.
// The stroke search tries many of them; the search's committed records keep a few winners
// in this form, which the level tests play again.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/replay_file.hpp"

namespace tools {

// A straight or gently bent line from a start point, at an angle (degrees,
// counter-clockwise from the right), of a length (world units), bent sideways by a share
// of its length, pressed a number of frames after the level starts.
struct Stroke {
  float x = 0, y = 0, angle = 0, length = 0, bend = 0;
  int moment = 0;
};

// One stroke, or several drawn one after the other.
struct Candidate {
  std::vector<Stroke> strokes;
};

// A replay of the candidate in the scene (version 1: it ends at the first outcome),
// going on `settle` frames after the last release.
app::Replay ReplayOf(const Candidate& c, const std::string& scene, int settle);

// "(x,y) angle A length L bend B at M", strokes joined by " + ".
std::string Describe(const Candidate& c);

// [[x, y, angle, length, bend, moment], ...] per stroke.
nlohmann::json ToJson(const Candidate& c);
// False where the value is not a list of such strokes.
bool FromJson(const nlohmann::json& j, Candidate& out);

}  // namespace tools
