#pragma once
// SDL2_image, opened when the first PNG file is read or written (a run without sprites of
// its own or screenshots never loads it, nor the picture formats it brings).
#include <SDL_image.h>

#include <string>

#include "engine/platform/on_demand_library.hpp"

#define SCRIBBALL_IMAGE_FUNCTIONS(F) F(IMG_Load) F(IMG_SavePNG_RW)

namespace engine {

struct ImageLibrary {
  SCRIBBALL_IMAGE_FUNCTIONS(SCRIBBALL_LIBRARY_SLOT)
};

// Null, with the reason in `error`, where the library cannot be opened.
const ImageLibrary* Images(std::string& error);

}  // namespace engine
