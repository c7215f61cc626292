#pragma once
// A transporter: a trigger with a tag and a target object. Entering it compares the tag
// and does nothing more; levels place it as scenery.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class Transporter : public engine::Component {
  SCRIBBALL_TYPE(Transporter)

 public:
  static void Describe(engine::TypeBuilder<Transporter>& t) {
    t.Field("affectTag", &Transporter::affectTag).Field("outGate", &Transporter::outGate);
  }

  std::string affectTag = "Ball";
  // The target object; no reaction reads it.
  engine::Ref<engine::SceneObject> outGate;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
