// SDL itself is opened the first time one of its functions is called, not when the
// process starts: it brings some fifty libraries of its own (X11, Wayland, the GL loader,
// ALSA, PulseAudio and the sound files' codecs), and a run without a window, sound or a
// device (a headless replay, a check of a level) uses none of them. Every SDL function the
// engine calls is defined here and forwards to the library's own, so callers use SDL as
// usual; a function added elsewhere without its forwarder here fails to link. The page
// links SDL in and compiles none of this.
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "engine/platform/desktop_allocations.hpp"

namespace {

// The versioned name is the one the runtime package installs; the plain libSDL2.so usually comes
// only with the development files.
constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// _Exit runs no exit handlers or static destructors, so nothing that might call SDL again gets a
// turn. A null reason is possible because dlerror returns null when it has no error recorded.
[[noreturn]] void SdlMissing(const char* what, const char* why) {
  // As when the loader cannot find a library at start: nothing can go on without it.
  std::fprintf(stderr, "cannot open %s: %s\n", what, why ? why : "not found");
  std::_Exit(EXIT_FAILURE);
}

// The static is initialised once even when threads race to it: the others wait for the first. The
// result is never null, since a failed open ends the process.
void* SdlLibrary() {
  static void* handle = [] {
    engine::DesktopAllocations library;  // the loader's records live as long as the process
    // RTLD_NOW binds the library's own symbols here, so a broken installation shows at once and
    // not in the middle of a frame. RTLD_LOCAL keeps its names out of the lookup of libraries
    // loaded later.
    void* opened = dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);  // never closed
    if (!opened) SdlMissing(kSdlLibrary, dlerror());
    return opened;
  }();
  return handle;
}

// The first argument serves only for its type: the header's declaration gives F, so the pointer
// found gets the right signature without writing it out. The lookup goes through the library's
// handle; a search of the whole process could find the forwarder of the same name and call itself
// forever.
template <class F>
F ResolveSdl(F, const char* name) {
  void* f = dlsym(SdlLibrary(), name);
  if (!f) SdlMissing(name, dlerror());
  return reinterpret_cast<F>(f);
}

}  // namespace

// The library's function of this name, looked up on its first call.
#define SCRIBBALL_SDL(name)                                  \
  ([] {                                                      \
    static const auto function = ResolveSdl(&::name, #name); \
    return function;                                         \
  }())

extern "C" {

// Each use of the macro makes a lambda with its own static pointer, so a forwarder looks its
// function up once and afterwards only calls through the pointer. The name and signature must
// match the header exactly, as callers are linked to these definitions.
SDL_RWops* SDL_AllocRW(void) {
  return SCRIBBALL_SDL(SDL_AllocRW)();
}
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 pixel_format, Uint32 flags) {
  return SCRIBBALL_SDL(SDL_ConvertSurfaceFormat)(src, pixel_format, flags);
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth,
                                            Uint32 format) {
  return SCRIBBALL_SDL(SDL_CreateRGBSurfaceWithFormat)(flags, width, height, depth, format);
}
// No pixels are copied: the caller's buffer must stay alive until the surface is freed.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth,
                                                int pitch, Uint32 format) {
  return SCRIBBALL_SDL(SDL_CreateRGBSurfaceWithFormatFrom)(pixels, width, height, depth, pitch,
                                                           format);
}
// Null is an ordinary answer here: the window backend asks for an accelerated renderer first and
// then for a software one.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  return SCRIBBALL_SDL(SDL_CreateRenderer)(window, index, flags);
}
SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface) {
  return SCRIBBALL_SDL(SDL_CreateSoftwareRenderer)(surface);
}
SDL_Texture* SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
  return SCRIBBALL_SDL(SDL_CreateTextureFromSurface)(renderer, surface);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  return SCRIBBALL_SDL(SDL_CreateWindow)(title, x, y, w, h, flags);
}
void SDL_DestroyRenderer(SDL_Renderer* renderer) {
  SCRIBBALL_SDL(SDL_DestroyRenderer)(renderer);
}
void SDL_DestroyTexture(SDL_Texture* texture) {
  SCRIBBALL_SDL(SDL_DestroyTexture)(texture);
}
void SDL_DestroyWindow(SDL_Window* window) {
  SCRIBBALL_SDL(SDL_DestroyWindow)(window);
}
int SDL_FillRect(SDL_Surface* dst, const SDL_Rect* rect, Uint32 color) {
  return SCRIBBALL_SDL(SDL_FillRect)(dst, rect, color);
}
void SDL_FreeRW(SDL_RWops* area) {
  SCRIBBALL_SDL(SDL_FreeRW)(area);
}
void SDL_FreeSurface(SDL_Surface* surface) {
  SCRIBBALL_SDL(SDL_FreeSurface)(surface);
}
SDL_GLContext SDL_GL_CreateContext(SDL_Window* window) {
  return SCRIBBALL_SDL(SDL_GL_CreateContext)(window);
}
void SDL_GL_DeleteContext(SDL_GLContext context) {
  SCRIBBALL_SDL(SDL_GL_DeleteContext)(context);
}
void SDL_GL_GetDrawableSize(SDL_Window* window, int* w, int* h) {
  SCRIBBALL_SDL(SDL_GL_GetDrawableSize)(window, w, h);
}
// The name passed is a GL function's, so SDL looks it up in the GL driver; dlsym above finds only
// SDL's own entry.
void* SDL_GL_GetProcAddress(const char* proc) {
  return SCRIBBALL_SDL(SDL_GL_GetProcAddress)(proc);
}
int SDL_GL_MakeCurrent(SDL_Window* window, SDL_GLContext context) {
  return SCRIBBALL_SDL(SDL_GL_MakeCurrent)(window, context);
}
void SDL_GL_ResetAttributes(void) {
  SCRIBBALL_SDL(SDL_GL_ResetAttributes)();
}
int SDL_GL_SetAttribute(SDL_GLattr attr, int value) {
  return SCRIBBALL_SDL(SDL_GL_SetAttribute)(attr, value);
}
// A driver may refuse the interval. The window backend does not depend on it, as its frame timing
// also sleeps to a 60 Hz beat.
int SDL_GL_SetSwapInterval(int interval) {
  return SCRIBBALL_SDL(SDL_GL_SetSwapInterval)(interval);
}
void SDL_GL_SwapWindow(SDL_Window* window) {
  SCRIBBALL_SDL(SDL_GL_SwapWindow)(window);
}
const char* SDL_GetCurrentVideoDriver(void) {
  return SCRIBBALL_SDL(SDL_GetCurrentVideoDriver)();
}
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
  return SCRIBBALL_SDL(SDL_GetDisplayBounds)(displayIndex, rect);
}
// The text belongs to SDL and a later failure may overwrite it, so callers copy it into a
// std::string at once.
const char* SDL_GetError(void) {
  return SCRIBBALL_SDL(SDL_GetError)();
}
// May return null when the hint is not set; the window backend treats null and an empty text
// alike, as no renderer asked for.
const char* SDL_GetHint(const char* name) {
  return SCRIBBALL_SDL(SDL_GetHint)(name);
}
// These names are what the key callback of DefaultEventSink compares with, such as "Return" or
// "Left Shift". The text may be reused by the next call, so the backend copies it.
const char* SDL_GetKeyName(SDL_Keycode key) {
  return SCRIBBALL_SDL(SDL_GetKeyName)(key);
}
// Ticks mean nothing without the frequency below: at 1,000,000,000 ticks a second, a difference of
// 16,666,667 is about 0.0167 s, one frame at 60 Hz.
Uint64 SDL_GetPerformanceCounter(void) {
  return SCRIBBALL_SDL(SDL_GetPerformanceCounter)();
}
Uint64 SDL_GetPerformanceFrequency(void) {
  return SCRIBBALL_SDL(SDL_GetPerformanceFrequency)();
}
int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
  return SCRIBBALL_SDL(SDL_GetRendererInfo)(renderer, info);
}
int SDL_GetRendererOutputSize(SDL_Renderer* renderer, int* w, int* h) {
  return SCRIBBALL_SDL(SDL_GetRendererOutputSize)(renderer, w, h);
}
int SDL_GetWindowBordersSize(SDL_Window* window, int* top, int* left, int* bottom, int* right) {
  return SCRIBBALL_SDL(SDL_GetWindowBordersSize)(window, top, left, bottom, right);
}
int SDL_GetWindowDisplayIndex(SDL_Window* window) {
  return SCRIBBALL_SDL(SDL_GetWindowDisplayIndex)(window);
}
void SDL_GetWindowPosition(SDL_Window* window, int* x, int* y) {
  SCRIBBALL_SDL(SDL_GetWindowPosition)(window, x, y);
}
// Gives window points, which differ from drawable pixels on a high-DPI display: 800 points over
// 1600 pixels make a mouse x of 100 into pixel 200.
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  SCRIBBALL_SDL(SDL_GetWindowSize)(window, w, h);
}
// SDL counts the starts of each subsystem, so each successful call needs one SDL_QuitSubSystem
// with the same flags.
int SDL_InitSubSystem(Uint32 flags) {
  return SCRIBBALL_SDL(SDL_InitSubSystem)(flags);
}
int SDL_LockSurface(SDL_Surface* surface) {
  return SCRIBBALL_SDL(SDL_LockSurface)(surface);
}
Uint32 SDL_MapRGBA(const SDL_PixelFormat* format, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  return SCRIBBALL_SDL(SDL_MapRGBA)(format, r, g, b, a);
}
// Returns 0 once the queue is empty, which ends the backend's loop over a frame's events.
int SDL_PollEvent(SDL_Event* event) {
  return SCRIBBALL_SDL(SDL_PollEvent)(event);
}
void SDL_PumpEvents(void) {
  SCRIBBALL_SDL(SDL_PumpEvents)();
}
int SDL_PushEvent(SDL_Event* event) {
  return SCRIBBALL_SDL(SDL_PushEvent)(event);
}
int SDL_QueryTexture(SDL_Texture* texture, Uint32* format, int* access, int* w, int* h) {
  return SCRIBBALL_SDL(SDL_QueryTexture)(texture, format, access, w, h);
}
// Shuts SDL down but does not unload the library, so the pointers already looked up stay valid and
// SDL can be started again.
void SDL_Quit(void) {
  SCRIBBALL_SDL(SDL_Quit)();
}
void SDL_QuitSubSystem(Uint32 flags) {
  SCRIBBALL_SDL(SDL_QuitSubSystem)(flags);
}
// Header macros such as SDL_LoadWAV expand to a call of this function, so it can be needed where
// its name is not written.
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) {
  return SCRIBBALL_SDL(SDL_RWFromFile)(file, mode);
}
int SDL_RenderClear(SDL_Renderer* renderer) {
  return SCRIBBALL_SDL(SDL_RenderClear)(renderer);
}
int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  return SCRIBBALL_SDL(SDL_RenderFillRect)(renderer, rect);
}
int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices,
                       int num_vertices, const int* indices, int num_indices) {
  return SCRIBBALL_SDL(SDL_RenderGeometry)(renderer, texture, vertices, num_vertices, indices,
                                           num_indices);
}
void SDL_RenderPresent(SDL_Renderer* renderer) {
  SCRIBBALL_SDL(SDL_RenderPresent)(renderer);
}
// The pitch is the length in bytes of a row in the caller's buffer; passing the surface's own
// pitch keeps padded rows aligned.
int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels,
                         int pitch) {
  return SCRIBBALL_SDL(SDL_RenderReadPixels)(renderer, rect, format, pixels, pitch);
}
int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
  return SCRIBBALL_SDL(SDL_RenderSetClipRect)(renderer, rect);
}
int SDL_RenderSetScale(SDL_Renderer* renderer, float scaleX, float scaleY) {
  return SCRIBBALL_SDL(SDL_RenderSetScale)(renderer, scaleX, scaleY);
}
SDL_bool SDL_ResetHint(const char* name) {
  return SCRIBBALL_SDL(SDL_ResetHint)(name);
}
// The window backend sets its hints before it starts the video subsystem, and after the session
// bus variable, so a library first opened by this call already sees that environment.
SDL_bool SDL_SetHint(const char* name, const char* value) {
  return SCRIBBALL_SDL(SDL_SetHint)(name, value);
}
int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode) {
  return SCRIBBALL_SDL(SDL_SetRenderDrawBlendMode)(renderer, blendMode);
}
int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
  return SCRIBBALL_SDL(SDL_SetRenderDrawColor)(renderer, r, g, b, a);
}
int SDL_SetSurfaceBlendMode(SDL_Surface* surface, SDL_BlendMode blendMode) {
  return SCRIBBALL_SDL(SDL_SetSurfaceBlendMode)(surface, blendMode);
}
int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blendMode) {
  return SCRIBBALL_SDL(SDL_SetTextureBlendMode)(texture, blendMode);
}
void SDL_SetWindowBordered(SDL_Window* window, SDL_bool bordered) {
  SCRIBBALL_SDL(SDL_SetWindowBordered)(window, bordered);
}
int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
  return SCRIBBALL_SDL(SDL_SetWindowFullscreen)(window, flags);
}
void SDL_SetWindowIcon(SDL_Window* window, SDL_Surface* icon) {
  SCRIBBALL_SDL(SDL_SetWindowIcon)(window, icon);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
  SCRIBBALL_SDL(SDL_SetWindowPosition)(window, x, y);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  SCRIBBALL_SDL(SDL_SetWindowSize)(window, w, h);
}
void SDL_UnlockSurface(SDL_Surface* surface) {
  SCRIBBALL_SDL(SDL_UnlockSurface)(surface);
}
// SDL_BlitSurface is a macro for this name, so this is the forwarder that blits link to.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
  return SCRIBBALL_SDL(SDL_UpperBlit)(src, srcrect, dst, dstrect);
}
// With flags 0 it reports every running subsystem; the window backend calls SDL_Quit only when
// that mask is 0, leaving a subsystem someone else still uses alone.
Uint32 SDL_WasInit(Uint32 flags) {
  return SCRIBBALL_SDL(SDL_WasInit)(flags);
}
// Memory from SDL, such as a dropped file's path, must return to SDL's allocator through here and
// not through the C library's free.
void SDL_free(void* mem) {
  SCRIBBALL_SDL(SDL_free)(mem);
}
char* SDL_strdup(const char* str) {
  return SCRIBBALL_SDL(SDL_strdup)(str);
}

}  // extern "C"

#endif
