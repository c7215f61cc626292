#include "engine/platform/window_fullscreen.hpp"

#include <cstring>

namespace engine {

bool WindowFullscreen::Managed() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return true;
  // A window manager on X gives its windows a frame and says how wide it is
  // (_NET_FRAME_EXTENTS, read as events arrive); with no manager every side is zero.
  SDL_PumpEvents();
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return false;
  return top > 0 || left > 0 || bottom > 0 || right > 0;
}

void WindowFullscreen::Set(bool on) {
  if (on == on_) return;
  if (on) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    emulated_ = !Managed();
    if (emulated_) {
      SDL_Rect display{0, 0, 0, 0};
      int index = SDL_GetWindowDisplayIndex(window_);
      if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &display) != 0) return;
      SDL_SetWindowBordered(window_, SDL_FALSE);
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
  } else {
    if (!emulated_) SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  on_ = on;
}

}  // namespace engine
