#pragma once
// Watches contacts of the pointer object with objects tagged "Outside" and clears or
// sets DrawingManager::canDraw.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class Mousey : public engine::Component {
  SCRIBBALL_TYPE(Mousey)

 public:
  static void Describe(engine::TypeBuilder<Mousey>& t) { t.Field("ShowMe", &Mousey::ShowMe); }

  bool ShowMe = true;  // a copy of DrawingManager::canDraw, taken every frame

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
};

}  // namespace game
