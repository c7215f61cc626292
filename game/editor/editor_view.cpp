/*
 * Keeps a drawn copy of the level in the running scene and brings it in step with the document.
 * Sync compares each element's JSON node with the one last built and hands changed ones to Build,
 * which instantiates below the inactive holder_, lets Strip cut the object down, and only then
 * moves it under root_. Sync and ShowSelection call Root first, since it makes the objects that
 * the later steps dereference. The selection markers hang under the same root and are placed from
 * the document's ElementShape, not from the built objects.
 */
#include "game/editor/editor_view.hpp"

#include <cmath>
#include <set>

#include "engine/core/prefab.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/shapes.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "game/editor/editor_ui.hpp"
#include "game/level/appearance_adapter.hpp"

namespace game {

using engine::Json;
using engine::Vector2;

namespace {

// Components that only draw, or that a drawing component reads (a mover's track, a
// door's length and turn); the last two are kept switched off.
const std::set<std::string> kDrawn{"Transform", "SpriteRenderer", "LineRenderer", "MotionGuide",
                                   "DoorGuide", "Door",           "straightMove"};
// Each name here must also be in kDrawn: Strip tests that set first and would otherwise destroy
// the component instead of switching it off.
const std::set<std::string> kKeptOff{"Door", "straightMove"};

// Goes down the whole tree. A component without type info gets an empty type name, which is not in
// kDrawn, so it is destroyed as well.
void Strip(engine::SceneObject& o) {
  for (auto& c : o.components()) {
    const engine::TypeInfo* info = c->GetTypeInfo();
    const std::string type = info ? info->name : "";
    if (!kDrawn.count(type))
      engine::Runtime::Current()->Destroy(c.get());
    else if (kKeptOff.count(type))
      c->SetEnabled(false);
  }
  for (engine::Transform* child : o.transform()->children()) Strip(*child->sceneObject());
}

engine::SceneObject* Marker(engine::SceneObject* parent, const std::string& name,
                            engine::ShapeKind shape, engine::Color color, int order) {
  engine::SceneObject* o = engine::Runtime::Current()->CreateObject(name, parent->transform());
  auto* s = o->AddComponent<engine::SpriteRenderer>();
  s->sprite = engine::Sprite::FromShape(shape);
  s->color = color;
  s->sortingLayerName = "Foreground";
  s->sortingOrder = order;
  return o;
}

}  // namespace

// Works on a copy, so the document keeps its links. Only the node's own component list is changed;
// overrides for child objects pass through.
Json LevelView::Unlinked(const Json& node) {
  Json copy = node;
  if (copy.contains("components"))
    for (auto& c : copy["components"]) {
      c.erase("doors");
      c.erase("doorGoalStates");
      c.erase("outGate");
    }
  return copy;
}

LevelView::~LevelView() {
  if (root_.alive()) engine::Destroy(root_.get());
}

// Makes the root on first use and again if it has been destroyed. The side walls get no entry in
// built_, so Sync does not remove them and shown() does not count them.
engine::SceneObject* LevelView::Root() {
  if (!root_.alive()) {
    engine::Runtime* rt = engine::Runtime::Current();
    root_ = engine::Ref<engine::SceneObject>(rt->CreateObject("Level View"));
    holder_ = engine::Ref<engine::SceneObject>(rt->CreateObject("Level View Holder"));
    holder_->SetActive(false);
    // These entries belong to a root that is gone; forgetting them makes Sync build every element
    // again.
    built_.clear();
    // The side walls every level has, drawn as they are in play.
    Build(Json{{"prefab", "SideWalls"}});
  }
  return root_.get();
}

engine::SceneObject* LevelView::Build(const Json& node) {
  engine::Prefab prefab;
  prefab.description = Unlinked(node);
  prefab.file = "level";
  // Built below an inactive holder, so nothing but the drawing ever wakes.
  engine::SceneObject* o = engine::Runtime::Current()->Instantiate(prefab, holder_->transform());
  if (!o) return nullptr;
  // Has to come before the move out of the inactive holder, or components that are to go could
  // wake first.
  Strip(*o);
  o->transform()->SetParent(root_->transform(), true);
  // A wall that waits hidden for its trigger shows faint here.
  if (node.value("prefab", "") == "AppearingWall")
    if (auto* s = o->GetComponent<engine::SpriteRenderer>()) s->color.a = 0.45f;
  return o;
}

// An element is rebuilt whole when anything in its node differs, so even a move makes a new
// object. Two elements with one name show as one, since Find returns the first.
void LevelView::Sync(const LevelDocument& doc) {
  Root();
  std::set<std::string> present;
  for (const std::string& name : doc.Elements()) {
    present.insert(name);
    const Json& node = *doc.Find(name);
    auto it = built_.find(name);
    if (it != built_.end() && it->second.node == node && it->second.object.alive()) continue;
    if (it != built_.end() && it->second.object.alive()) engine::Destroy(it->second.object.get());
    engine::SceneObject* o = Build(node);
    built_[name] = Built{node, engine::Ref<engine::SceneObject>(o)};
  }
  for (auto it = built_.begin(); it != built_.end();) {
    if (present.count(it->first)) {
      ++it;
      continue;
    }
    if (it->second.object.alive()) engine::Destroy(it->second.object.get());
    it = built_.erase(it);
  }
}

Vector2 LevelView::RotateHandle(const ElementShape& shape) {
  return shape.position +
         engine::Rotate({shape.offset.x, shape.offset.y + shape.size.y * 0.5f + 0.55f},
                        shape.rotation);
}

// An area is sized both ways, so its handle sits at a corner; otherwise it sits at the middle of
// the end. For size 2 by 1 without offset the local point is (1.2, 0.5) or (1.2, 0).
Vector2 LevelView::ResizeHandle(const ElementShape& shape, ElementSizing sizing) {
  const float up = sizing == ElementSizing::AREA ? shape.size.y * 0.5f : 0;
  return shape.position +
         engine::Rotate({shape.offset.x + shape.size.x * 0.5f + 0.2f, shape.offset.y + up},
                        shape.rotation);
}

void LevelView::ClearSelection() {
  for (auto* r : {&frame_, &rotate_, &resize_})
    if (r->alive()) r->get()->SetActive(false);
}

void LevelView::ShowSelection(const LevelDocument& doc, const std::string& name) {
  engine::SceneObject* root = Root();
  if (!frame_.alive()) {
    frame_ = engine::Ref<engine::SceneObject>(
        Marker(root, "Selection", engine::ShapeKind::DASHED_BOX, editor_ui::kBlue, 50));
    rotate_ = engine::Ref<engine::SceneObject>(
        Marker(root, "Turn Handle", engine::ShapeKind::RESTART, editor_ui::kBlue, 51));
    resize_ = engine::Ref<engine::SceneObject>(
        Marker(root, "Size Handle", engine::ShapeKind::ROUNDED_BOX, editor_ui::kBlue, 51));
  }
  const PaletteKind* kind = doc.KindOf(name);
  if (!kind) {
    ClearSelection();
    return;
  }
  ElementShape shape = doc.ShapeOf(name);
  frame_->SetActive(true);
  // A door's position is one of its ends, so the turned offset is added to centre the frame: at
  // length 2 and no turn the centre lies 1 along x.
  frame_->transform()->SetPosition(
      {shape.position.x + engine::Rotate(shape.offset, shape.rotation).x,
       shape.position.y + engine::Rotate(shape.offset, shape.rotation).y, 0});
  frame_->transform()->SetRotation(shape.rotation);
  frame_->GetComponent<engine::SpriteRenderer>()->size = {shape.size.x + 0.2f, shape.size.y + 0.2f};
  rotate_->SetActive(true);
  Vector2 r = RotateHandle(shape);
  rotate_->transform()->SetPosition({r.x, r.y, 0});
  rotate_->GetComponent<engine::SpriteRenderer>()->size = {0.5f, 0.5f};
  const bool sized = kind->sizing != ElementSizing::FIXED;
  resize_->SetActive(sized);
  if (sized) {
    Vector2 s = ResizeHandle(shape, kind->sizing);
    resize_->transform()->SetPosition({s.x, s.y, 0});
    resize_->transform()->SetRotation(shape.rotation);
    resize_->GetComponent<engine::SpriteRenderer>()->size = {0.36f, 0.36f};
  }
}

}  // namespace game
