#include "game/level/ball_holder.hpp"

#include "engine/core/runtime.hpp"
#include "game/events/event_manager.hpp"

namespace game {

void BallHolder::Awake() {
  // Subscribed when created, so a level start raised on the first frame (classic mode)
  // arrives before or after Start alike.
  EventManager::onStartLevel.Subscribe(this, &BallHolder::OnStartLevel);
  subscribed_ = true;
}

void BallHolder::Start() {
  if (started_) return;
  for (engine::SceneObject* o : engine::Runtime::Current()->AllObjects(false)) {
    if (!o->CompareTag(ballTag)) continue;
    auto* body = o->GetComponent<engine::Rigidbody2D>();
    if (!body || body->bodyType() == engine::RigidbodyType2D::KINEMATIC) continue;
    held_.push_back({engine::Ref<engine::Rigidbody2D>(body), body->bodyType()});
    body->SetBodyType(engine::RigidbodyType2D::KINEMATIC);
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
}

void BallHolder::OnStartLevel() {
  started_ = true;
  for (auto& h : held_)
    if (auto* body = h.body.get()) body->SetBodyType(h.type);
  held_.clear();
}

void BallHolder::OnDestroy() {
  if (subscribed_) EventManager::onStartLevel.Unsubscribe(this, &BallHolder::OnStartLevel);
  subscribed_ = false;
}

}  // namespace game
