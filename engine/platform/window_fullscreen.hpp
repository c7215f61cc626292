#pragma once
// Full screen for the SDL window, and back to the very window it left (its size and
// place). Under a window manager it asks for the desktop's full-screen state; on an X
// display with no window manager, where that request is never answered (and SDL would
// draw as if it had been), the window itself is made borderless and laid over the whole
// display.
#include <SDL.h>

namespace engine {

class WindowFullscreen {
 public:
  explicit WindowFullscreen(SDL_Window* window) : window_(window) {}

  bool on() const { return on_; }
  void Set(bool on);
  void Toggle() { Set(!on_); }

 private:
  // Whether something answers the full-screen request: not so on X when no window manager
  // frames the window (one that frames nothing is taken for none; the borderless window
  // over the display serves there too).
  bool Managed() const;

  SDL_Window* window_;
  bool on_ = false;
  bool emulated_ = false;
  SDL_Rect windowed_{0, 0, 0, 0};
};

}  // namespace engine
