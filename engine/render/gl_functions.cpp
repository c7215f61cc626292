/*
 * Fills every pointer in the table from the shared macro list; a desktop lookup that gives null
 * makes the result false without stopping the rest.
 */
#include "engine/render/gl_functions.hpp"

#include <SDL.h>

namespace engine {

bool GlFunctions::Load() {
  bool complete = true;
#ifdef __EMSCRIPTEN__
#define SCRIBBALL_GL_LOAD(name, type, symbol) name = &::symbol;
#else
#define SCRIBBALL_GL_LOAD(name, type, symbol)                    \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#symbol)); \
  complete = complete && name != nullptr;
#endif
  SCRIBBALL_GL_FUNCTIONS(SCRIBBALL_GL_LOAD)
#undef SCRIBBALL_GL_LOAD
  return complete;
}

}  // namespace engine
