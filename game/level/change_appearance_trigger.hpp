#pragma once
// A visibility switch: a trigger that shows or hides every appearance adapter of the
// level when an object with its tag enters it. Its glyph (the children) turns over like
// a card as it does, so the player sees the switch flip.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/transform.hpp"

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
  void Update() override;

  static constexpr float kFlipSeconds = 0.4f;
  // Seconds into the flip; negative while still.
  float flipTime() const { return flip_; }

 private:
  float flip_ = -1;
  std::vector<std::pair<engine::Ref<engine::Transform>, float>> glyph_;  // x scales
};

}  // namespace game
