#pragma once
// The DejaVu fonts (regular and bold) from the system's font folders, opened per pixel
// size through SDL2_ttf. Engine-internal: it speaks SDL_ttf types.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <utility>

namespace engine {

class Fonts {
 public:
  Fonts();
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  // Null when the font file cannot be found or opened (logged once).
  TTF_Font* Get(bool bold, int pixelSize);

  // Where the font file is: the Debian path first, then a search of the usual font
  // folders; empty when it is nowhere.
  static std::filesystem::path Locate(bool bold);

 private:
  bool ready_ = false;
  bool warned_[2] = {false, false};
  std::filesystem::path files_[2];
  std::map<std::pair<bool, int>, TTF_Font*> fonts_;
};

}  // namespace engine
