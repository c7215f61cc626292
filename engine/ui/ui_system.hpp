#pragma once
// The UI system: takes the pointer's presses and releases (frame step 2), finds the UI
// element under them and turns a press and a release on the same interactable button
// into a click; it draws every canvas over the world.
//
// The pointer comes from a PointerSource, by default the raw pointer that a backend
// feeds with platform events. Anything else that owns the pointer can take over with
// SetPointerSource. Game input asks UiBlocksPointer whether a press belongs to the UI.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/runtime.hpp"
#include "engine/platform/platform_events.hpp"
#include "engine/render/affine.hpp"
#include "engine/render/drawing_system.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

class Canvas;
class Fonts;

// Pointer events as they came, in order, since the last frame.
class RawPointer {
 public:
  void Push(const PointerEvent& e) {
    if (e.primary) events_.push_back(e);
  }
  std::vector<PointerEvent> Take() { return std::exchange(events_, {}); }

 private:
  std::vector<PointerEvent> events_;
};

using PointerSource = std::function<std::vector<PointerEvent>()>;

// A UI element as laid out this frame.
struct UiNode {
  SceneObject* object;
  const Canvas* canvas;
  Rect rect;         // in the element's own units
  Affine2 toScreen;  // own units to screen pixels (bottom-left origin)
  int depth;         // in the hierarchy below its canvas
};

class UiSystem : public EngineSystem, public Overlay {
 public:
  // The runtime's UI system (with its drawing system), added when it has none yet.
  static UiSystem& Install(Runtime& runtime);

  UiSystem();
  ~UiSystem() override;

  RawPointer& rawPointer() { return raw_; }
  void SetPointerSource(PointerSource source) { source_ = std::move(source); }

  void SampleInput(Runtime& runtime) override;
  void OnSceneUnloading(Runtime&, Scene&) override;
  void PaintOverlay(RenderPass& pass) override;

  // Every active element of every enabled canvas, in drawing order.
  std::vector<UiNode> Layout() const;
  // The element that takes a press at this screen point (the top-most raycast target), or null.
  SceneObject* Raycast(Vector2 screen) const;
  bool BlocksPointer(Vector2 screen) const { return Raycast(screen) != nullptr; }
  // The button a press at this point would press: the raycast hit or its nearest parent
  // with a Button (interactable or not).
  Button* ButtonAt(Vector2 screen) const;
  Button* pressedButton() const { return pressed_.get(); }

 private:
  void Press(Vector2 screen);
  void Move(Vector2 screen);
  void Release(Vector2 screen);

  RawPointer raw_;
  PointerSource source_;
  Ref<Button> pressed_;
  std::unique_ptr<Fonts> fonts_;
};

// Whether a press at this screen point belongs to the UI of the current runtime.
bool UiBlocksPointer(Vector2 screenPos);

}  // namespace engine
