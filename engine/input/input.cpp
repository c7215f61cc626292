/*
 * Static access to the InputSystem of the current Runtime, looked up anew on each call, so no
 * state is held here. Without a runtime or system the queries return false, zero, null or a
 * default value, and callers need no check of their own except on script().
 */
#include "engine/input/input.hpp"

namespace engine {

InputSystem* Input::system() {
  Runtime* rt = Runtime::Current();
  return rt ? rt->GetSystem<InputSystem>() : nullptr;
}

namespace {
PointerState Game() {
  InputSystem* s = Input::system();
  return s ? s->pointer() : PointerState{};
}
}  // namespace

// Only button 0 exists here; other numbers give false without a lookup.
bool Input::GetMouseButtonDown(int button) {
  return button == 0 && Game().pressed;
}
bool Input::GetMouseButton(int button) {
  return button == 0 && Game().held;
}
bool Input::GetMouseButtonUp(int button) {
  return button == 0 && Game().released;
}

Vector3 Input::mousePosition() {
  Vector2 p = Game().position;
  return {p.x, p.y, 0};
}

int Input::touchCount() {
  InputSystem* s = system();
  // The main pointer counts only while held: held with two others gives 3.
  return (Game().held ? 1 : 0) + (s ? static_cast<int>(s->otherPointers().size()) : 0);
}

// Looks at the other pointers alone, so it can succeed while the main one is not held. On false,
// screen is left unchanged.
bool Input::secondTouch(Vector2& screen) {
  InputSystem* s = system();
  if (!s || s->otherPointers().empty()) return false;
  screen = s->otherPointers().front().second;
  return true;
}

float Input::wheel() {
  InputSystem* s = system();
  return s ? s->wheel() : 0.0f;
}

bool Input::lastPressWasTouch() {
  InputSystem* s = system();
  return s && s->lastPressWasTouch();
}
bool Input::keyboardSeen() {
  InputSystem* s = system();
  return s && s->keyboardSeen();
}

bool Input::GetKeyDown(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKeyDown(key);
}
bool Input::GetKey(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKey(key);
}
bool Input::GetKeyUp(KeyCode key) {
  InputSystem* s = system();
  return s && s->GetKeyUp(key);
}

std::string Input::inputString() {
  InputSystem* s = system();
  return s ? s->inputString() : std::string();
}

void Input::SetPointerBlocker(std::function<bool(Vector2)> blocker) {
  // Without a system the blocker is dropped, not kept for a later one.
  if (InputSystem* s = system()) s->SetPointerBlocker(std::move(blocker));
}

PointerState Input::rawPointer() {
  InputSystem* s = system();
  return s ? s->rawPointer() : PointerState{};
}

ScriptedInput* Input::script() {
  InputSystem* s = system();
  return s ? &s->script() : nullptr;
}

}  // namespace engine
