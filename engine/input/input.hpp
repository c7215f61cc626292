#pragma once
// The input of the current runtime, in the engine's style. Button 0 is the primary
// pointer (left mouse button or first touch); other buttons are never down.
#include <functional>
#include <string>

#include "engine/core/math.hpp"
#include "engine/input/input_system.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

struct Input {
  static InputSystem* system();

  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left; z is 0.
  static Vector3 mousePosition();
  // The touches down: the primary pointer and any others.
  static int touchCount();
  // The other touch down longest, in screen pixels; false when there is none.
  static bool secondTouch(Vector2& screen);
  // The mouse wheel's notches this frame (positive: away from the user).
  static float wheel();

  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // The text typed this frame (UTF-8), as the platform's keyboard gives it.
  static std::string inputString();
  // The last press was a finger's; a keyboard has typed in this run.
  static bool lastPressWasTouch();
  static bool keyboardSeen();

  static void SetPointerBlocker(std::function<bool(Vector2 screen)> blocker);
  // The pointer before the UI took its presses (for the UI itself).
  static PointerState rawPointer();
  static ScriptedInput* script();
};

}  // namespace engine
