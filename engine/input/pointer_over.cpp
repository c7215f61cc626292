/*
 * Finds the collider under the pointer and tells the components on its object. Each call converts
 * the raw pointer to a world point through the main camera, asks the physics world for a collider
 * there, and compares it with the one remembered in hovered_. With no pointer position, camera or
 * system the result is null, which counts as leaving.
 */
#include "engine/input/pointer_over.hpp"

#include <fmt/format.h>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/input/input_system.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"

namespace engine {

namespace {
void Notify(Collider2D& collider, bool over) {
  SceneObject* o = collider.sceneObject();
  if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return;
  // The loop runs over a local list, because a callback may change the object's components.
  auto components = o->components();
  for (auto& c : components) {
    if (!c->IsActiveAndEnabled()) continue;
    // Caught per component, so one failing handler is logged and the others still get their call.
    try {
      if (over)
        c->OnPointerOver();
      else
        c->OnPointerExit();
    } catch (const std::exception& e) {
      const TypeInfo* t = c->GetTypeInfo();
      Log::Error(fmt::format("{}.{} on \"{}\" failed: {}", t ? t->name : "Component",
                             over ? "OnPointerOver" : "OnPointerExit", o->name, e.what()));
    }
  }
}
}  // namespace

void PointerOverSystem::PointerOver(Runtime& runtime) {
  Collider2D* now = nullptr;
  auto* input = runtime.GetSystem<InputSystem>();
  auto* world = runtime.GetSystem<PhysicsWorld>();
  Camera* cam = Camera::main();
  if (input && world && cam && input->rawPointer().present) {
    Vector2 screen = input->rawPointer().position;
    Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    now = world->OverlapPoint(p.xy(), Physics2D::kDefaultRaycastLayers);
  }
  Collider2D* before = hovered_.get();
  // Updated before the callbacks, so hovered() already gives the new collider inside them. The
  // exit goes out before the new collider's notification.
  hovered_ = Ref<Collider2D>(now);
  if (before && before != now) Notify(*before, false);
  if (now) Notify(*now, true);
}

}  // namespace engine
