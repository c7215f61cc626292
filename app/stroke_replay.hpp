// A stroke a player might draw, and the replay that draws it at a hand's pace: what the
// stroke search tries on the shipped levels, and what rates a player's level.
#pragma once

#include <string>
#include <vector>

#include "app/replay_file.hpp"

namespace app {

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
Replay ReplayOf(const Candidate& c, const std::string& scene, int settle);

}  // namespace app
