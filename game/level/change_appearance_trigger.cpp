#include "game/level/change_appearance_trigger.hpp"

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "game/events/event_manager.hpp"

namespace game {

void ChangeAppearanceTrigger::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->CompareTag(affectTag)) return;
  EventManager::ChangeAppearance(visible);
  if (flip_ < 0) {
    // Only the children turn: the switch's own scale is its trigger's size.
    glyph_.clear();
    for (engine::Transform* child : transform()->children())
      glyph_.emplace_back(engine::Ref<engine::Transform>(child), child->localScale.x);
  }
  flip_ = 0;
}

void ChangeAppearanceTrigger::Update() {
  if (flip_ < 0) return;
  flip_ += engine::Time::deltaTime();
  float t = std::fmin(flip_ / kFlipSeconds, 1.0f);
  // Edge-on halfway through, then face up again.
  float squash = std::fabs(std::cos(engine::kPi * t));
  for (auto& [child, x] : glyph_)
    if (engine::Transform* c = child.get()) c->localScale.x = x * squash;
  if (t >= 1) flip_ = -1;
}

}  // namespace game
