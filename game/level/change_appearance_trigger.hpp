#pragma once
// A visibility switch: a trigger that shows or hides every appearance adapter of the
// level when an object with its tag enters it.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace engine {
class Collider2D;
}

namespace game {

class ChangeAppearanceTrigger : public engine::Component {
  SCRIBBALL_TYPE(ChangeAppearanceTrigger)

 public:
  static void Describe(engine::TypeBuilder<ChangeAppearanceTrigger>& t) {
    t.Field("affectTag", &ChangeAppearanceTrigger::affectTag)
        .Field("visible", &ChangeAppearanceTrigger::visible);
  }

  std::string affectTag = "Ball";
  // Sent with the appearance event.
  bool visible = false;

  void OnTriggerEnter2D(engine::Collider2D* other) override;
};

}  // namespace game
