/*
 * Filters the scene's flat object list down to objects with no parent that are not destroyed.
 */
#include "engine/core/scene.hpp"

#include "engine/core/scene_object.hpp"

namespace engine {

std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  for (auto& o : objects_)
    if (!o->transform()->parent() && !o->IsDestroyed()) out.push_back(o.get());
  return out;
}

}  // namespace engine
