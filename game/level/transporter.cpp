#include "game/level/transporter.hpp"

#include "engine/physics/collider2d.hpp"

namespace game {

void Transporter::OnTriggerEnter2D(engine::Collider2D* other) {
  // Whatever the tag, a transporter moves nothing and raises nothing.
  if (!other || !other->CompareTag(affectTag)) return;
}

}  // namespace game
