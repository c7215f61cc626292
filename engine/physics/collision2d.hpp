#pragma once
// What a collision notification carries. Everything it points to stays valid for the
// duration of the call, even when the other object was destroyed meanwhile (an end
// notification after a destroy).
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct ContactPoint2D {
  Vector2 point;         // world
  Vector2 normal;        // points from the other collider toward this one
  float separation = 0;  // negative when overlapping
};

struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this object's collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null: a static collider)
  Rigidbody2D* otherRigidbody = nullptr;
  // Contact points when the contact began; empty in end notifications.
  std::vector<ContactPoint2D> contacts;
  // The other body's velocity relative to this one at the contact, when it began (or
  // ended); before the step's response.
  Vector2 relativeVelocity;

  SceneObject* sceneObject() const;  // the other collider's object
  Transform* transform() const;
  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
