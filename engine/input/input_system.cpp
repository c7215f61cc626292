/*
 * Turns platform events or scripted frames into one input state per frame. Injected pointer and
 * key events wait in a queue until SampleInput, which clears the last frame's presses and
 * releases, takes a scripted frame or raw events, then derives the pointer game code sees from the
 * raw one. While the script holds frames, queued events and typed text wait for it to run dry.
 * Other touches skip the queue and change at once.
 */
#include "engine/input/input_system.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/camera.hpp"

namespace engine {

namespace {
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}
// A key only a keyboard has: a phone's back button arrives as Escape.
bool TypedOnAKeyboard(KeyCode k) {
  return k != KeyCode::ESCAPE && k != KeyCode::NONE;
}
}  // namespace

void InputSystem::InjectPointerDown(Vector2 s, bool touch) {
  if (Finite(s)) events_.push_back({RawEvent::DOWN, s, KeyCode::NONE, touch});
}
void InputSystem::InjectPointerUp(Vector2 s) {
  if (Finite(s)) events_.push_back({RawEvent::UP, s});
}
void InputSystem::InjectPointerMove(Vector2 s) {
  if (Finite(s)) events_.push_back({RawEvent::MOVE, s});
}
void InputSystem::InjectKeyDown(KeyCode k) {
  if (Has(k)) events_.push_back({RawEvent::KEY_DOWN, {}, k});
}
void InputSystem::InjectKeyUp(KeyCode k) {
  if (Has(k)) events_.push_back({RawEvent::KEY_UP, {}, k});
}

void InputSystem::InjectText(const std::string& utf8) {
  // A frame's typing is a few keys; a flood (a paste of a book) is cut, not buffered.
  constexpr size_t kMostTyped = 256;
  // Text that does not fit is dropped whole, so no UTF-8 sequence is split: with 250 bytes
  // waiting, 10 more are refused but 6 still fit.
  if (typed_.size() + utf8.size() <= kMostTyped) typed_ += utf8;
}

// Takes events in order until one would change the pointer or the same key a second time this
// frame. Returning before pop_front keeps that event and all behind it queued, so down, up, down
// of one key spreads over three frames.
void InputSystem::TakeRawEvents() {
  bool pointerChanged = false;
  std::array<bool, kKeys> keyChanged{};
  while (!events_.empty()) {
    const RawEvent& e = events_.front();
    switch (e.kind) {
      case RawEvent::MOVE:
        raw_.position = e.position;
        raw_.present = true;
        break;
      case RawEvent::DOWN:
      case RawEvent::UP: {
        bool down = e.kind == RawEvent::DOWN;
        if (down != raw_.held) {
          if (pointerChanged) return;  // the next frame gets this one
          pointerChanged = true;
          raw_.held = down;
          (down ? raw_.pressed : raw_.released) = true;
          if (down) touchPress_ = e.touch;
        }
        raw_.position = e.position;
        raw_.present = true;
        break;
      }
      case RawEvent::KEY_DOWN:
      case RawEvent::KEY_UP: {
        bool down = e.kind == RawEvent::KEY_DOWN;
        size_t i = Index(e.key);
        if (down != held_[i]) {
          if (keyChanged[i]) return;
          keyChanged[i] = true;
          held_[i] = down;
          (down ? down_[i] : up_[i]) = true;
          if (down && TypedOnAKeyboard(e.key)) keyboardSeen_ = true;
        }
        break;
      }
    }
    events_.pop_front();
  }
}

void InputSystem::TakeScriptFrame() {
  ScriptedFrame f = script_.Next();
  if (f.present) {
    Vector2 p = f.point;
    if (f.inWorld) {
      // Without a camera world units are taken as pixels.
      if (Camera* cam = Camera::main()) p = cam->WorldToScreenPoint({p.x, p.y, 0}).xy();
    }
    if (Finite(p)) {
      raw_.position = p;
      raw_.present = true;
    }
  }
  if (f.held != raw_.held) {
    raw_.held = f.held;
    (f.held ? raw_.pressed : raw_.released) = true;
  }
  text_ = f.text;
  std::array<bool, kKeys> now{};
  for (KeyCode k : f.keys)
    if (Has(k)) now[Index(k)] = true;
  // The script gives the full set of held keys, so presses and releases come from comparing it
  // with the last frame; a key left out is released.
  for (size_t i = 0; i < kKeys; ++i) {
    if (now[i] && !held_[i]) down_[i] = true;
    if (now[i] && !held_[i] && TypedOnAKeyboard(static_cast<KeyCode>(i))) keyboardSeen_ = true;
    if (!now[i] && held_[i]) up_[i] = true;
    held_[i] = now[i];
  }
}

void InputSystem::InjectOtherPointer(int id, bool down, Vector2 screen) {
  auto it = std::find_if(others_.begin(), others_.end(), [id](auto& p) { return p.first == id; });
  if (!down) {
    if (it != others_.end()) others_.erase(it);
  } else if (it != others_.end()) {
    it->second = screen;
  } else {
    others_.emplace_back(id, screen);
  }
}

void InputSystem::SampleInput(Runtime&) {
  wheel_ = std::exchange(wheelQueued_, 0.0f);
  raw_.pressed = raw_.released = false;
  down_.fill(false);
  up_.fill(false);
  text_.clear();
  if (!script_.empty()) {
    TakeScriptFrame();
  } else {
    TakeRawEvents();
    text_ = std::exchange(typed_, {});
  }
  if (!text_.empty()) keyboardSeen_ = true;

  // The blocker is asked only on the press, so a drag begun on the UI stays claimed after leaving
  // it.
  if (raw_.pressed) claimed_ = blocker_ && blocker_(raw_.position);
  game_ = raw_;
  if (claimed_) {
    game_.pressed = game_.held = game_.released = false;
    // Cleared only after masking, so game code never sees the release of a claimed press.
    if (raw_.released || !raw_.held) claimed_ = false;
  }
}

}  // namespace engine
