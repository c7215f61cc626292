#pragma once
// What a backend reports of the player's hands: pointer (mouse and touch) and key events,
// already in screen pixels with the origin at the bottom-left corner, and files dropped on
// the window (or chosen in the page's file chooser). A backend hands them to a
// PlatformEventSink; whoever owns the input points the sink at its own queue.
#include <functional>
#include <string>

#include "engine/core/math.hpp"

namespace engine {

struct PointerEvent {
  enum class Phase { PRESSED, MOVED, RELEASED };
  Phase phase = Phase::MOVED;
  Vector2 position;     // screen pixels, bottom-left origin
  int pointerId = 0;    // 0: the mouse; 1, 2, ...: touches in the order they began
  bool primary = true;  // the left mouse button or the first touch
};

struct KeyEvent {
  std::string key;  // the platform's key name: "Escape", "AC Back", "Space", "F11", ...
  bool down = true;
  bool repeat = false;
  // The back key: Escape on desktops, the platform back button on phones.
  bool IsBack() const { return key == "Escape" || key == "AC Back"; }
};

struct PlatformEventSink {
  std::function<void(const PointerEvent&)> pointer;
  std::function<void(const KeyEvent&)> key;
  // The mouse wheel, in notches (positive: away from the user).
  std::function<void(float)> wheel;
  std::function<void(const std::string& path)> fileDropped;
  std::function<void(const std::string& utf8)> text;  // typed text, as the keyboard gives it
};

}  // namespace engine
