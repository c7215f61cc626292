#pragma once
// Pointer-over notifications, at the frame's pointer-over step: the collider under the
// pointer (triggers included, the one nearest the camera, on the default raycast
// layers) gets OnPointerOver on its object's components every frame; the one the
// pointer left gets OnPointerExit.
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/collider2d.hpp"

namespace engine {

class PointerOverSystem : public EngineSystem {
 public:
  void PointerOver(Runtime& runtime) override;
  Collider2D* hovered() const { return hovered_.get(); }

 private:
  Ref<Collider2D> hovered_;
};

}  // namespace engine
