/*
 * Caches the body in Awake so that the Start hook can set its spin; without a body nothing
 * happens.
 */
#include "game/level/rotate_stuff.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void RotateStuff::Awake() {
  myRig2D = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
}

void RotateStuff::SetRotationConfiguration() {
  if (engine::Rigidbody2D* body = myRig2D.get()) body->SetAngularVelocity(rotationSpeed);
}

}  // namespace game
