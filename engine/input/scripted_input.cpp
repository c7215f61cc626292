/*
 * Builds and hands out a queue of per-frame input states. Add remembers the newest frame, and
 * helpers such as Hold and Release continue from it, so call order matters: Hold after PressAt
 * stays at that point. Once the queue is empty, Next repeats that state without its keys and text.
 */
#include "engine/input/scripted_input.hpp"

namespace engine {

ScriptedFrame ScriptedInput::Base() const {
  ScriptedFrame f = last_;
  f.keys.clear();
  f.text.clear();
  return f;
}

void ScriptedInput::PressAt(Vector2 world) {
  Add({true, true, world, true, {}});
}
void ScriptedInput::PressAtScreen(Vector2 pixels) {
  Add({true, true, pixels, false, {}});
}

void ScriptedInput::Hold(int frames) {
  ScriptedFrame f = Base();
  f.held = true;
  for (int i = 0; i < frames; ++i) Add(f);
}

void ScriptedInput::DragTo(Vector2 world, int frames) {
  Glide(world, frames, true);
}

void ScriptedInput::ReleaseAt(Vector2 world) {
  Add({false, true, world, true, {}});
}

void ScriptedInput::Release() {
  ScriptedFrame f = Base();
  f.held = false;
  Add(f);
}

void ScriptedInput::MoveTo(Vector2 world, int frames) {
  Glide(world, frames, Base().held);
}

void ScriptedInput::Glide(Vector2 world, int frames, bool held) {
  ScriptedFrame from = Base();
  if (frames < 1) frames = 1;
  // Mixed coordinates cannot be interpolated: a glide from a screen point starts there.
  Vector2 start = from.inWorld && from.present ? from.point : world;
  // Four frames from x 0 to 8 give 2, 4, 6, 8. Without a world point to start from, every frame is
  // already at the target.
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    Add({held, true, Vector2::Lerp(start, world, t), true, {}});
  }
}

void ScriptedInput::Idle(int frames) {
  ScriptedFrame f = Base();
  for (int i = 0; i < frames; ++i) Add(f);
}

void ScriptedInput::KeyPress(KeyCode key) {
  ScriptedFrame f = Base();
  f.keys = {key};
  Add(f);
  // The frame without the key lets two KeyPress calls for one key count as two presses.
  f.keys.clear();
  Add(f);
}

void ScriptedInput::Type(const std::string& text) {
  ScriptedFrame f = Base();
  f.text = text;
  Add(f);
}

ScriptedFrame ScriptedInput::Next() {
  if (frames_.empty()) return Base();
  ScriptedFrame f = frames_.front();
  frames_.pop_front();
  return f;
}

}  // namespace engine
