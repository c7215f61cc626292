// Candidate strokes (app/stroke_replay.hpp) as the stroke search writes and reads them.
// The stroke search tries many of them; the search's committed records keep a few winners
// in this form, which the level tests play again.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/stroke_replay.hpp"

namespace tools {

using app::Candidate;
using app::ReplayOf;
using app::Stroke;

// "(x,y) angle A length L bend B at M", strokes joined by " + ".
std::string Describe(const Candidate& c);

// [[x, y, angle, length, bend, moment], ...] per stroke.
nlohmann::json ToJson(const Candidate& c);
// False where the value is not a list of such strokes.
bool FromJson(const nlohmann::json& j, Candidate& out);

}  // namespace tools
