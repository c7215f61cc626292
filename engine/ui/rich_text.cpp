/*
 * Turns tagged text into one transparent surface in three passes. The text is first split into
 * hard lines and words made of coloured runs, then words are packed greedily into lines no wider
 * than the wrap, and finally each run is rendered and copied to its place. Widths are measured on
 * joined text, not summed by run, so a change of colour does not shift the glyphs.
 */
#include "engine/ui/rich_text.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/color_tags.hpp"
#include "engine/ui/fonts.hpp"

namespace engine {

namespace {

struct Run {
  std::string text;
  SDL_Color color;
};
using Line = std::vector<Run>;

// Alpha is fixed at 255; the base colour's own alpha has no effect on the surface.
SDL_Color ToSdl(Color c) {
  auto channel = [](float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
  };
  return {channel(c.r), channel(c.g), channel(c.b), 255};
}

int Width(TTF_Font* font, const Line& line) {
  std::string all;
  for (const Run& r : line) all += r.text;
  int w = 0, h = 0;
  if (!all.empty()) Fonts::Library()->TTF_SizeUTF8(font, all.c_str(), &w, &h);
  return w;
}

// Joins text to the last run when the colour matches, so a word added byte by byte stays one run.
// Empty text is dropped, which keeps every run non-empty; the word splitter reads the last
// character of a run and relies on that.
void Append(Line& line, const std::string& text, SDL_Color color) {
  if (text.empty()) return;
  if (!line.empty() && line.back().color.r == color.r && line.back().color.g == color.g &&
      line.back().color.b == color.b)
    line.back().text += text;
  else
    line.push_back({text, color});
}

}  // namespace

SDL_Surface* RenderRichText(TTF_Font* font, const std::string& text, Color base, int wrap,
                            int column) {
  // Words (with the spaces before them) of each hard line, in their colours.
  std::vector<std::vector<Line>> hardLines(1);
  hardLines.back().push_back({});
  for (const ColoredSpan& span : ParseColorTags(text)) {
    SDL_Color color = ToSdl(span.colored ? span.color : base);
    for (char ch : span.text) {
      if (ch == '\n') {
        // Each hard line starts with one empty word, so words.back() is valid even for a blank
        // line.
        hardLines.push_back({Line{}});
        continue;
      }
      std::vector<Line>& words = hardLines.back();
      // A space after a word starts the next word.
      bool wordEnded = !words.back().empty() && words.back().back().text.back() != ' ';
      // "a  b" becomes the words "a" and "  b": the second space follows a space, so it opens no
      // new word. Going byte by byte is fine for UTF-8, as a space or newline byte never occurs
      // inside a longer sequence.
      if (ch == ' ' && wordEnded) words.push_back({});
      Append(words.back(), std::string(1, ch), color);
    }
  }
  std::vector<Line> lines;
  for (const std::vector<Line>& words : hardLines) {
    Line line;
    for (const Line& word : words) {
      Line wider = line;
      for (const Run& r : word) Append(wider, r.text, r.color);
      // A word wider than the wrap is kept whole on its own line, since an empty line is never
      // broken.
      if (wrap > 0 && !line.empty() && Width(font, wider) > wrap) {
        lines.push_back(line);
        line.clear();
        // The space that broke the line is not drawn at the start of the next.
        bool first = true;
        for (const Run& r : word) {
          std::string t = r.text;
          if (first)
            t.erase(0, t.find_first_not_of(' ') == std::string::npos ? t.size()
                                                                     : t.find_first_not_of(' '));
          // Stays true while the runs so far held only spaces, so leading spaces split over
          // several colours all go.
          first = first && t.empty();
          Append(line, t, r.color);
        }
      } else {
        line = std::move(wider);
      }
    }
    // Blank hard lines are pushed too and take up one line skip of height.
    lines.push_back(line);
  }
  int skip = Fonts::Library()->TTF_FontLineSkip(font);
  int width = 0;
  for (const Line& line : lines) width = std::max(width, Width(font, line));
  int height = skip * static_cast<int>(lines.size());
  if (width <= 0 || height <= 0) return nullptr;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!out) return nullptr;
  SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 0, 0, 0, 0));
  for (size_t i = 0; i < lines.size(); ++i) {
    int lineWidth = Width(font, lines[i]);
    int x = column == 0 ? 0 : column == 1 ? (width - lineWidth) / 2 : width - lineWidth;
    std::string before;
    for (const Run& r : lines[i]) {
      // Placed by the width of everything before it, so kerning across runs holds.
      int bx = 0, bh = 0;
      if (!before.empty()) Fonts::Library()->TTF_SizeUTF8(font, before.c_str(), &bx, &bh);
      before += r.text;
      SDL_Surface* part = Fonts::Library()->TTF_RenderUTF8_Blended(font, r.text.c_str(), r.color);
      if (!part) continue;
      // Copied, not blended: the runs sit side by side on a clear surface.
      SDL_SetSurfaceBlendMode(part, SDL_BLENDMODE_NONE);
      SDL_Rect at{x + bx, static_cast<int>(i) * skip, part->w, part->h};
      SDL_BlitSurface(part, nullptr, out, &at);
      SDL_FreeSurface(part);
    }
  }
  return out;
}

}  // namespace engine
