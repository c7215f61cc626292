#include "game/level/ball_holder.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "game/events/event_manager.hpp"

namespace game {

namespace {
constexpr const char* kFinishedStrokeTag = "DynamicScribble";
}  // namespace

void BallHolder::Awake() {
  // Subscribed when created, so a level start raised on the first frame (classic mode)
  // arrives before or after Start alike.
  EventManager::onStartLevel.Subscribe(this, &BallHolder::OnStartLevel);
  subscribed_ = true;
}

void BallHolder::Start() {
  if (started_ && !holdUntilFirstStroke) return;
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
  if (!holdUntilFirstStroke) Release();
}

void BallHolder::LateUpdate() {
  if (!started_ || held_.empty()) return;
  engine::Runtime* runtime = engine::Runtime::Current();
  engine::Scene* scene = runtime ? runtime->activeScene() : nullptr;
  if (!scene) return;
  // A finished stroke carries its tag from its release on; a discarded one never does.
  for (const auto& o : scene->objects())
    if (o && !o->IsDestroyed() && o->CompareTag(kFinishedStrokeTag)) return Release();
}

void BallHolder::Release() {
  for (auto& h : held_)
    if (auto* body = h.body.get()) body->SetBodyType(h.type);
  held_.clear();
}

void BallHolder::OnDestroy() {
  if (subscribed_) EventManager::onStartLevel.Unsubscribe(this, &BallHolder::OnStartLevel);
  subscribed_ = false;
}

}  // namespace game
