#include "app/input_bridge.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace app {

namespace {
engine::Vector2 ToWorld(engine::Vector2 screen) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return screen;
  engine::Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  return {w.x, w.y};
}

// Replays speak world units; the input system speaks screen pixels of the main camera.
// The game turns the pixels back into world units, and a recorded session repeats only
// if it gets the very floats it recorded: so the pixel is moved by a few of the
// smallest float steps where the plain conversion does not come back exactly (the
// camera's axes convert independently).
engine::Vector2 ToScreen(engine::Vector2 world) {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return world;
  engine::Vector3 s3 = cam->WorldToScreenPoint({world.x, world.y, 0});
  engine::Vector2 s{s3.x, s3.y};
  auto settle = [&](float& pixel, auto worldOf, float want) {
    constexpr int kTries = 64;
    float start = pixel;
    float got = worldOf();
    if (got == want) return;
    float toward = got < want ? INFINITY : -INFINITY;
    for (int i = 0; i < kTries; ++i) {
      pixel = std::nextafter(pixel, toward);
      got = worldOf();
      if (got == want) return;
      if ((toward > 0) != (got < want)) break;  // passed it: no pixel lands exactly
    }
    pixel = start;
  };
  settle(
      s.x, [&] { return ToWorld(s).x; }, world.x);
  settle(
      s.y, [&] { return ToWorld(s).y; }, world.y);
  return s;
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
