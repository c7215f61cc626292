#pragma once
// A label's text with colour tags drawn into one surface: each run in its colour (the
// label's own colour where no tag holds), lines broken at '\n' and wrapped between words
// to `wrap` pixels (0: no wrapping), each line aligned left, centred or right.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "engine/core/math.hpp"

namespace engine {

// column: 0 left, 1 centre, 2 right. The caller owns the surface (null when empty).
SDL_Surface* RenderRichText(TTF_Font* font, const std::string& text, Color base, int wrap,
                            int column);

}  // namespace engine
