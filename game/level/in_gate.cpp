/*
 * Copies the exit's position to the entering object; a null collider, another tag or an empty exit
 * reference leaves everything in place.
 */
#include "game/level/in_gate.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider2d.hpp"

namespace game {

void InGate::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->CompareTag(affectTag)) return;
  OutGate* exit = outGate.get();
  if (!exit) return;
  other->transform()->SetPosition(exit->transform()->position());
}

}  // namespace game
