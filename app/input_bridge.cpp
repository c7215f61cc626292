#include "app/input_bridge.hpp"

namespace app {

void InputBridge::Inject(engine::Runtime&, PointerAction action, engine::Vector2 world) {
  if (!(world == position_)) frame_.moved = true;
  position_ = world;
  switch (action) {
    case PointerAction::PRESS:
      frame_.pressed = true;
      held_ = true;
      break;
    case PointerAction::RELEASE:
      frame_.released = true;
      held_ = false;
      break;
    case PointerAction::MOVE:
      break;
  }
}

PointerSample InputBridge::TakeSample(engine::Runtime&) {
  PointerSample s = frame_;
  s.held = held_;
  s.world = position_;
  frame_ = {};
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
