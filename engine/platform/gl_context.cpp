/*
 * Tries context kinds in order and keeps the first on which both the context and its GlDevice can
 * be made. The device moves into a RenderTarget, so teardown runs backwards: the target closes
 * while the context is current, then the context is deleted.
 */
#include "engine/platform/gl_context.hpp"

#include "engine/render/gl_device.hpp"
#include "engine/render/render_target.hpp"

namespace engine {

GlContext CreateGlContext(SDL_Window* window, std::string& error) {
  struct Kind {
    int profile, major, minor;
    bool es;
  };
  const Kind kinds[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0, true},
#ifndef __EMSCRIPTEN__
                        {0, 2, 1, false}
#endif
  };
  GlContext gl;
  for (const Kind& kind : kinds) {
    // SDL keeps these attributes globally between calls, so each try starts from the defaults.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, kind.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kind.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kind.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    gl.context = SDL_GL_CreateContext(window);
    if (!gl.context) {
      // A later success leaves this text in place, so callers test the context rather than the
      // error.
      error = std::string("no GL context: ") + SDL_GetError();
      continue;
    }
    SDL_GL_MakeCurrent(window, gl.context);
    if (auto device = GlDevice::Create(kind.es, error)) {
      gl.description = device->description();
      gl.target = std::make_shared<RenderTarget>(std::move(device));
      return gl;
    }
    SDL_GL_DeleteContext(gl.context);
    gl.context = nullptr;
  }
  SDL_GL_ResetAttributes();
  return gl;
}

void DestroyGlContext(SDL_Window* window, GlContext& gl) {
  if (!gl.context) return;
  SDL_GL_MakeCurrent(window, gl.context);
  if (gl.target) gl.target->Close();  // its buffers and textures go with the context current
  SDL_GL_DeleteContext(gl.context);
  // Nulled so that a second call returns at once.
  gl.context = nullptr;
}

}  // namespace engine
