/*
 * Splits tagged text into runs with a stack of open colours; the other two functions rebuild a
 * string from those runs, so all three agree on what counts as a tag.
 */
#include "engine/core/color_tags.hpp"

#include <cmath>

#include <fmt/format.h>

namespace engine {

namespace {
constexpr const char* kOpen = "<color=";
constexpr const char* kClose = "</color>";
}  // namespace

std::vector<ColoredSpan> ParseColorTags(const std::string& text) {
  std::vector<ColoredSpan> spans;
  std::vector<Color> open;
  std::string run;
  auto flush = [&] {
    if (run.empty()) return;
    ColoredSpan span{run, !open.empty(), open.empty() ? Color{} : open.back()};
    // Neighbours of equal colour merge, so "a<color=#FF0000></color>b" gives one run "ab".
    if (!spans.empty() && spans.back().colored == span.colored &&
        (!span.colored || spans.back().color == span.color))
      spans.back().text += run;
    else
      spans.push_back(std::move(span));
    run.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 7, kOpen) == 0) {
      size_t end = text.find('>', i + 7);
      Color c;
      // FromHex also accepts digits without '#', so the '#' is checked here; a rejected tag falls
      // through and is copied character by character.
      if (end != std::string::npos && Color::FromHex(text.substr(i + 7, end - i - 7).c_str(), c) &&
          text[i + 7] == '#') {
        flush();
        open.push_back(c);
        i = end + 1;
        continue;
      }
    } else if (!open.empty() && text.compare(i, 8, kClose) == 0) {
      flush();
      open.pop_back();
      i += 8;
      continue;
    }
    run += text[i++];
  }
  // A colour left open runs to the end of the text.
  flush();
  return spans;
}

std::string StripColorTags(const std::string& text) {
  std::string out;
  for (const ColoredSpan& span : ParseColorTags(text)) out += span.text;
  return out;
}

std::string ColorTagsToTerminal(const std::string& text) {
  std::string out;
  auto channel = [](float v) {
    // Clamping first keeps each channel within 0 to 255; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<int>(std::lround(std::fmin(1.f, std::fmax(0.f, v)) * 255));
  };
  for (const ColoredSpan& span : ParseColorTags(text)) {
    if (!span.colored) {
      out += span.text;
      continue;
    }
    out += fmt::format("\x1b[38;2;{};{};{}m{}\x1b[0m", channel(span.color.r), channel(span.color.g),
                       channel(span.color.b), span.text);
  }
  return out;
}

}  // namespace engine
