#pragma once
// A scripted pointer and keys for headless runs, replays and tests: a queue of
// per-frame states, one taken at each frame's input sampling. Points are given in
// screen pixels or in world units (converted through the main camera when the frame
// is sampled). When the queue runs dry the last state holds.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/key_code.hpp"

namespace engine {

struct ScriptedFrame {
  bool held = false;    // the primary pointer is down
  bool present = true;  // the pointer has a position at all
  Vector2 point;
  bool inWorld = false;       // point in world units rather than screen pixels
  std::vector<KeyCode> keys;  // keys held this frame
  std::string text = {};      // text typed this frame (UTF-8)
};

class ScriptedInput {
 public:
  void Add(const ScriptedFrame& frame) {
    frames_.push_back(frame);
    last_ = frame;
  }

  // Each of these adds frames after the ones already queued.
  void PressAt(Vector2 world);  // one frame: down at the point
  void PressAtScreen(Vector2 pixels);
  void Hold(int frames = 1);                   // stays down where it is
  void DragTo(Vector2 world, int frames);      // down, moving evenly, arriving on the last
  void ReleaseAt(Vector2 world);               // one frame: up at the point
  void Release();                              // one frame: up where it is
  void MoveTo(Vector2 world, int frames = 1);  // up, moving
  void Idle(int frames = 1);                   // same state again
  void KeyPress(KeyCode key);                  // one frame with the key down, then up
  void Type(const std::string& text);          // one frame in which the text is typed

  bool empty() const { return frames_.empty(); }
  size_t size() const { return frames_.size(); }
  void Clear() { frames_.clear(); }
  // The next frame's state; the last one again when nothing is queued.
  ScriptedFrame Next();

 private:
  ScriptedFrame Base() const;
  // Frames moving evenly from the last point to `world`, arriving on the last.
  void Glide(Vector2 world, int frames, bool held);
  std::deque<ScriptedFrame> frames_;
  ScriptedFrame last_{false, false, {}, false, {}};
};

}  // namespace engine
