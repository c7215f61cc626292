#pragma once
// Where a thing is on the screen and what it says, for the page's own tests (they drive the
// game by touch and must find its controls wherever a layout puts them): an object found by its
// name or path (a UI element's middle, or a scene object's position through the main camera),
// or a point of the world. A place is a fraction of the screen from its top left, so the page
// scales it to its picture; none while the object is not shown. The page asks through
// scribball_where, scribball_where_in_world and scribball_text_of, and reads the answer as
// Module.where ([x, y] or null) and Module.text (a text or null).
#include <optional>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

class Runtime;

std::optional<Vector2> WhereOnScreen(Runtime& runtime, const std::string& path);
std::optional<Vector2> WhereOnScreen(Runtime& runtime, Vector2 world);
// The text a shown object's Text holds.
std::optional<std::string> ShownTextOf(Runtime& runtime, const std::string& path);

}  // namespace engine
