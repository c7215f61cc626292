/*
 * Turns enter and exit callbacks, from triggers and solid contacts alike, into writes of one
 * shared static flag, which Update copies back into ShowMe.
 */
#include "game/level/mousey.hpp"

#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "game/drawing/drawing_manager.hpp"

namespace game {

namespace {
// A null collider counts as not outside, so the flag keeps its value.
bool IsOutside(engine::Collider2D* c) {
  return c && c->CompareTag("Outside");
}
}  // namespace

void Mousey::Update() {
  // A value written to ShowMe elsewhere lasts only until this copy.
  ShowMe = DrawingManager::canDraw;
}

void Mousey::OnTriggerEnter2D(engine::Collider2D* other) {
  if (IsOutside(other)) DrawingManager::canDraw = false;
}
void Mousey::OnTriggerExit2D(engine::Collider2D* other) {
  if (IsOutside(other)) DrawingManager::canDraw = true;
}
void Mousey::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (IsOutside(collision.collider)) DrawingManager::canDraw = false;
}
void Mousey::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (IsOutside(collision.collider)) DrawingManager::canDraw = true;
}

}  // namespace game
