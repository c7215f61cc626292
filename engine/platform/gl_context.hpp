#pragma once
// A GL context on an SDL window for the GL drawing path: OpenGL ES 2 (on the page, WebGL
// 1) where the platform has it, desktop GL 2.1 otherwise. Both backends make theirs here.
//
// Engine-internal: it speaks SDL types.
#include <SDL.h>

#include <memory>
#include <string>

namespace engine {

class RenderTarget;

struct GlContext {
  SDL_GLContext context = nullptr;
  std::shared_ptr<RenderTarget> target;  // drawing with the GL path on it
  std::string description;               // the GL version and renderer, for the log
};

// On a window made with SDL_WINDOW_OPENGL; an empty context with the reason when no
// context can be had or it lacks what the drawing needs.
GlContext CreateGlContext(SDL_Window* window, std::string& error);
// Closes the target and deletes the context.
void DestroyGlContext(SDL_Window* window, GlContext& gl);

}  // namespace engine
