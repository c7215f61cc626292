#pragma once
// The DejaVu fonts (regular and bold) from the system's font folders, opened per pixel
// size through SDL2_ttf, which is opened with the first text drawn (a run that draws none
// never loads it, nor the shaping libraries it brings). Engine-internal: it speaks SDL_ttf
// types.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <utility>

#include "engine/platform/on_demand_library.hpp"

// One function a line: the formatter lays a long macro list out differently on each run.
// clang-format off
#define SCRIBBALL_FONT_FUNCTIONS(F)  \
  F(TTF_Init)                        \
  F(TTF_Quit)                        \
  F(TTF_OpenFont)                    \
  F(TTF_CloseFont)                   \
  F(TTF_SizeUTF8)                    \
  F(TTF_FontLineSkip)                \
  F(TTF_RenderUTF8_Blended)          \
  F(TTF_RenderUTF8_Blended_Wrapped)  \
  F(TTF_SetFontWrappedAlign)
// clang-format on

namespace engine {

struct FontLibrary {
  SCRIBBALL_FONT_FUNCTIONS(SCRIBBALL_LIBRARY_SLOT)
};

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Null when the font file cannot be found or opened (logged once).
  TTF_Font* Get(bool bold, int pixelSize);

  // The font library's functions; null where it cannot be opened. Every font Get gave
  // came through it.
  static const FontLibrary* Library();

  // Where the font file is: the Debian path first, then a search of the usual font
  // folders; empty when it is nowhere.
  static std::filesystem::path Locate(bool bold);

 private:
  const FontLibrary* ttf_ = nullptr;  // set on the first Get
  bool opened_ = false;
  bool ready_ = false;
  bool warned_[2] = {false, false};
  std::filesystem::path files_[2];
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace engine
