#pragma once
// Colour tags in texts ("<color=#RRGGBB>text</color>", also "#RRGGBBAA", nested): the log
// keeps them as written; a terminal shows them as its colours, a file or pipe gets the
// text without them, and labels that ask for it draw the text in those colours. A tag
// that does not parse is ordinary text.
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

struct ColoredSpan {
  std::string text;
  bool colored = false;  // false: the text's own colour
  Color color;
};

// The text cut into runs of one colour, in order; no run is empty.
std::vector<ColoredSpan> ParseColorTags(const std::string& text);
std::string StripColorTags(const std::string& text);
// Each coloured run wrapped in a 24-bit terminal colour and a reset.
std::string ColorTagsToTerminal(const std::string& text);

}  // namespace engine
