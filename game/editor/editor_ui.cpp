/*
 * Builds the editor's controls in code as trees of scene objects. Element creates an object under
 * its parent and copies a Place into its RectTransform; panels, labels and steppers start from it,
 * and both kinds of button start from a panel. Builders return the component a caller is likely to
 * change later, or the object itself when it serves as a parent. Clicks reach the caller through
 * the std::function it passes in. A current Runtime must exist before anything is built.
 */
#include "game/editor/editor_ui.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_loader.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/shapes.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/level_thumbnail.hpp"

namespace game::editor_ui {

namespace {

// Place is copied field by field, so its size acts as sizeDelta: the full size where the two
// anchors coincide, but an amount added to the anchored span where they differ. Negative sizes
// below are therefore margins.
engine::SceneObject* Element(engine::SceneObject* parent, const std::string& name,
                             const Place& at) {
  engine::SceneObject* o = engine::Runtime::Current()->CreateObject(name, parent->transform());
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = at.anchorMin;
  r->anchorMax = at.anchorMax;
  r->pivot = at.pivot;
  r->anchoredPosition = at.position;
  r->sizeDelta = at.size;
  return o;
}

}  // namespace

// Both anchors are the same point and the pivot is the centre, so size is absolute and position is
// the offset of the control's centre from that point.
Place At(engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 size) {
  return Place{anchor, anchor, {0.5f, 0.5f}, position, size};
}

// Created without a parent, so it is a root; anchors from 0 to 1 with no size delta make it fill
// its area.
engine::SceneObject* Canvas(const std::string& name, int sortingOrder) {
  engine::SceneObject* o = engine::Runtime::Current()->CreateObject(name);
  o->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  auto* r = o->AddComponent<engine::RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  return o;
}

engine::SceneObject* Panel(engine::SceneObject* parent, const std::string& name, const Place& at,
                           engine::Color color, float cornerRadius) {
  engine::SceneObject* o = Element(parent, name, at);
  auto* image = o->AddComponent<engine::Image>();
  image->sprite = engine::Sprite::FromShape(engine::ShapeKind::ROUNDED_BOX);
  image->cornerRadius = cornerRadius;
  image->color = color;
  return o;
}

engine::Text* Label(engine::SceneObject* parent, const std::string& name, const Place& at,
                    const std::string& text, int fontSize, bool bold, engine::Color color) {
  auto* t = Element(parent, name, at)->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->bold = bold;
  t->color = color;
  return t;
}

engine::Button* Button(engine::SceneObject* parent, const std::string& name, const Place& at,
                       const std::string& label, engine::Color color, std::function<void()> click,
                       int fontSize) {
  engine::SceneObject* o = Panel(parent, name, at, color, 36);
  auto* b = o->AddComponent<engine::Button>();
  b->AddListener(std::move(click));
  // Stretched over the whole button, less 16 units of width, 8 on each side. LabelOf finds it by
  // the name "Label".
  Label(o, "Label", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, 0}}, label, fontSize, true,
        kWhite);
  return b;
}

engine::Button* IconButton(engine::SceneObject* parent, const std::string& name, const Place& at,
                           const std::string& label, const engine::Json& picture, bool on,
                           std::function<void()> click) {
  engine::SceneObject* o = Panel(parent, name, at, on ? kPaleBlue : kPaper, 36);
  auto* b = o->AddComponent<engine::Button>();
  b->AddListener(std::move(click));
  // The picture over the upper part, the name in the lower; two lines at most.
  engine::SceneObject* icon =
      Element(o, "Icon", Place{{0, 0.4f}, {1, 1}, {0.5f, 0.5f}, {0, -6}, {-28, -18}});
  auto* thumbnail = icon->AddComponent<LevelThumbnail>();
  thumbnail->fitToShapes = true;
  // A picture that fails to load costs only the thumbnail: the warning is logged and the button
  // still gets its label and keeps its listener. Exceptions other than LoadError pass through.
  try {
    engine::Runtime* rt = engine::Runtime::Current();
    thumbnail->Show(engine::SceneLoader::BuildSceneJson(rt->resources(), name, picture));
  } catch (const engine::LoadError& e) {
    engine::Log::Warning(e.what());
  }
  Label(o, "Label", Place{{0, 0}, {1, 0.4f}, {0.5f, 0.5f}, {0, 4}, {-8, 0}}, label, 30, true,
        on ? kBlue : kInk);
  return b;
}

// Searches direct children only and returns null when none is named "Label".
engine::Text* LabelOf(engine::Button* button) {
  for (engine::Transform* child : button->transform()->children())
    if (child->sceneObject()->name == "Label")
      return child->sceneObject()->GetComponent<engine::Text>();
  return nullptr;
}

// The row holds no number itself: the buttons report -1 or 1 through step, and the caller writes
// the result into the returned text, which starts empty.
engine::Text* Stepper(engine::SceneObject* parent, const std::string& name, const Place& at,
                      const std::string& title, std::function<void(int)> step) {
  engine::SceneObject* row = Element(parent, name, at);
  Label(row, "Title", Place{{0, 0}, {0.3f, 1}, {0, 0.5f}, {0, 0}, {0, 0}}, title, 34, false);
  Button(
      row, "Less", Place{{0.3f, 0.5f}, {0.3f, 0.5f}, {0, 0.5f}, {0, 0}, {120, 136}}, "-", kDark,
      [step] { step(-1); }, 56);
  // The 240 taken off equals the two 120-wide buttons. In a row 1000 wide, the title ends at 300,
  // Less covers 300 to 420, the value 420 to 880 and More 880 to 1000. Change these widths
  // together.
  engine::Text* value =
      Label(row, "Value", Place{{0.3f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-240, 0}}, "", 34, true);
  Button(
      row, "More", Place{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {120, 136}}, "+", kDark,
      [step] { step(1); }, 56);
  return value;
}

}  // namespace game::editor_ui
