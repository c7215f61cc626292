#pragma once
// The one place where the app meets the pointer: replays hand their events in here,
// and the recorder reads back what the game saw of the pointer in each frame. Events
// are in world units; the pointer the game reads is the primary pointer of the
// runtime's input (pressed this frame, held, released this frame, position).
#include "app/replay_file.hpp"
#include "engine/core/math.hpp"

namespace engine {
class Runtime;
}

namespace app {

// The primary pointer as one frame saw it.
struct PointerSample {
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
  bool held = false;      // down at the end of the frame
  bool moved = false;     // the position changed this frame
  engine::Vector2 world;  // the position at the end of the frame
};

class InputBridge {
 public:
  // Feeds one pointer event to the input of the coming frame.
  void Inject(engine::Runtime& runtime, PointerAction action, engine::Vector2 world);
  // What the frame that just ran saw; starts the next frame afresh.
  PointerSample TakeSample(engine::Runtime& runtime);

 private:
  bool seen_ = false;         // a position was sampled before
  engine::Vector2 position_;  // the last one, in world units
};

// The events that reproduce one frame's pointer, in the order the game must see them.
std::vector<PointerAction> EventsOf(const PointerSample& sample);

}  // namespace app
