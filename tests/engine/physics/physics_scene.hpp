#pragma once
// Small builders for physics tests: bodies and colliders made in code on a headless
// runtime, and a component that writes every contact notification into a journal.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/collision2d.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/physics/polygon_collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "tests/support/harness.hpp"

namespace physics_test {

using namespace engine;

inline std::string NameOf(const Collider2D* c) {
  return c && c->sceneObject() ? c->sceneObject()->name : "?";
}

// "Ball:CollisionEnter:Floor" for each notification its object receives.
class ContactJournal : public Component {
 public:
  std::vector<std::string>* journal = nullptr;
  std::function<void(const Collision2D&)> onCollisionEnter;
  std::function<void(Collider2D*)> onTriggerEnter;
  std::vector<Collision2D> enters;

  void Note(const char* what, const Collider2D* other) {
    if (journal) journal->push_back(sceneObject()->name + ":" + what + ":" + NameOf(other));
  }
  void OnCollisionEnter2D(const Collision2D& c) override {
    Note("CollisionEnter", c.collider);
    enters.push_back(c);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit2D(const Collision2D& c) override { Note("CollisionExit", c.collider); }
  void OnTriggerEnter2D(Collider2D* other) override {
    Note("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override { Note("TriggerExit", other); }
};

class World {
 public:
  testing_support::Harness h;

  SceneObject* Object(const std::string& name, Vector2 at) {
    SceneObject* o = h.Create(name);
    o->transform()->localPosition = {at.x, at.y, 0};
    return o;
  }
  // A box; with a body type it gets a rigid body, otherwise it is a static collider.
  SceneObject* Box(const std::string& name, Vector2 at, Vector2 size, bool body = false,
                   RigidbodyType2D type = RigidbodyType2D::DYNAMIC) {
    SceneObject* o = Object(name, at);
    if (body) o->AddComponent<Rigidbody2D>()->SetBodyType(type);
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
  SceneObject* Ball(const std::string& name, Vector2 at, float radius = 0.5f) {
    SceneObject* o = Object(name, at);
    o->AddComponent<Rigidbody2D>();
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return o;
  }
  ContactJournal* Journal(SceneObject* o, std::vector<std::string>& journal) {
    auto* j = o->AddComponent<ContactJournal>();
    j->journal = &journal;
    return j;
  }
  void Step(int frames = 1, float dt = 1.0f / 60.0f) { h.Step(frames, dt); }
  // Frames until the predicate holds; false after the limit.
  template <class F>
  bool StepUntil(F&& f, int limit = 600) {
    return h.StepUntil(std::forward<F>(f), limit);
  }
};

}  // namespace physics_test
