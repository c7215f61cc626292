#include "app/input_bridge.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace app {

namespace {
// Replays speak world units; the input system speaks screen pixels of the main camera.
engine::Vector2 ToScreen(engine::Vector2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0});
  return {s.x, s.y};
}
engine::Vector2 ToWorld(engine::Vector2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return screen;
  engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}
}  // namespace

void InputBridge::Inject(engine::Runtime& runtime, PointerAction action, engine::Vector2 world) {
  engine::InputSystem* input = runtime.GetSystem<engine::InputSystem>();
  if (!input) return;
  engine::Vector2 screen = ToScreen(world);
  switch (action) {
    case PointerAction::PRESS:
      input->InjectPointerDown(screen);
      break;
    case PointerAction::RELEASE:
      input->InjectPointerUp(screen);
      break;
    case PointerAction::MOVE:
      input->InjectPointerMove(screen);
      break;
  }
}

PointerSample InputBridge::TakeSample(engine::Runtime& runtime) {
  PointerSample s;
  engine::InputSystem* input = runtime.GetSystem<engine::InputSystem>();
  if (!input) return s;
  // The raw pointer: presses the UI took are part of what the player did.
  const engine::PointerState& p = input->rawPointer();
  s.pressed = p.pressed;
  s.released = p.released;
  s.held = p.held;
  s.world = ToWorld(p.position);
  s.moved = p.present && (!seen_ || !(s.world == position_));
  if (p.present) {
    seen_ = true;
    position_ = s.world;
  }
  return s;
}

std::vector<PointerAction> EventsOf(const PointerSample& s) {
  if (s.pressed && s.released) {
    // Held at the end: the release came first (a new press followed it).
    if (s.held) return {PointerAction::RELEASE, PointerAction::PRESS};
    return {PointerAction::PRESS, PointerAction::RELEASE};
  }
  if (s.pressed) return {PointerAction::PRESS};
  if (s.released) return {PointerAction::RELEASE};
  if (s.moved) return {PointerAction::MOVE};
  return {};
}

}  // namespace app
