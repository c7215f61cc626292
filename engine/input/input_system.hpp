#pragma once
// The input system samples the primary pointer (left mouse button or first touch) and
// the keys once per frame, at the frame's input step. Two sources feed it: the window
// backend injects raw events, and a scripted queue (headless runs, replays, tests)
// which, while it holds frames, decides the pointer and keys of each frame.
//
// Each pointer press or release gets a frame of its own: a press and release that
// arrive within one frame are reported on two frames, so every press is seen held.
//
// A press that the pointer blocker claims (the UI fills it in: a button or a panel
// under the pointer) belongs to the UI until its release and is not reported to game
// code; the UI reads rawPointer().
#include <array>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/key_code.hpp"
#include "engine/input/scripted_input.hpp"

namespace engine {

struct PointerState {
  bool present = false;   // a position is known (the mouse moved, or a touch came)
  bool pressed = false;   // went down this frame
  bool held = false;      // is down
  bool released = false;  // went up this frame
  Vector2 position;       // screen pixels, origin bottom-left
};

class InputSystem : public EngineSystem {
 public:
  // Raw events from the platform, in screen pixels with the origin bottom-left.
  // touch: the press is a finger's (not the mouse's).
  void InjectPointerDown(Vector2 screen, bool touch = false);
  void InjectPointerUp(Vector2 screen);
  void InjectPointerMove(Vector2 screen);
  void InjectKeyDown(KeyCode key);
  void InjectKeyUp(KeyCode key);
  // The wheel's notches, summed until the next sample.
  void InjectWheel(float notches) { wheelQueued_ += notches; }
  // A touch other than the primary one: down (or moved) at a point, or lifted.
  void InjectOtherPointer(int id, bool down, Vector2 screen);
  void InjectText(const std::string& utf8);

  ScriptedInput& script() { return script_; }

  // As game code sees it (a press claimed by the UI is left out) and unfiltered.
  const PointerState& pointer() const { return game_; }
  const PointerState& rawPointer() const { return raw_; }
  bool pressClaimedByUi() const { return claimed_; }
  // The wheel's notches in this frame.
  float wheel() const { return wheel_; }
  // The touches down beside the primary pointer, oldest first.
  const std::vector<std::pair<int, Vector2>>& otherPointers() const { return others_; }

  bool GetKeyDown(KeyCode key) const { return Has(key) && down_[Index(key)]; }
  bool GetKey(KeyCode key) const { return Has(key) && held_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return Has(key) && up_[Index(key)]; }
  // The text typed this frame (UTF-8; empty when none was).
  const std::string& inputString() const { return text_; }
  // Whether the last press of the pointer was a finger's, and whether a keyboard has
  // typed anything in this run (the back key alone does not count: phones have one).
  bool lastPressWasTouch() const { return touchPress_; }
  bool keyboardSeen() const { return keyboardSeen_; }

  // This frame's key presses and releases belong to something drawn over the game (a
  // full-screen advert): game code no longer sees them.
  void ConsumeKeyEvents() {
    down_.fill(false);
    up_.fill(false);
  }

  // True for a screen point whose press belongs to the UI; empty: none does.
  void SetPointerBlocker(std::function<bool(Vector2 screen)> blocker) {
    blocker_ = std::move(blocker);
  }
  const std::function<bool(Vector2 screen)>& pointerBlocker() const { return blocker_; }

  void SampleInput(Runtime& runtime) override;

 private:
  struct RawEvent {
    enum Kind { DOWN, UP, MOVE, KEY_DOWN, KEY_UP } kind;
    Vector2 position;
    KeyCode key = KeyCode::NONE;
    bool touch = false;
  };
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::COUNT);
  static bool Has(KeyCode k) { return k > KeyCode::NONE && k < KeyCode::COUNT; }
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void TakeRawEvents();
  void TakeScriptFrame();

  std::deque<RawEvent> events_;
  std::string typed_, text_;  // typed since the last frame; this frame's
  ScriptedInput script_;
  PointerState raw_, game_;
  bool claimed_ = false;
  std::function<bool(Vector2)> blocker_;
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  float wheel_ = 0, wheelQueued_ = 0;
  bool touchPress_ = false, keyboardSeen_ = false;
  std::vector<std::pair<int, Vector2>> others_;
};

}  // namespace engine
