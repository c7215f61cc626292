/*
 * FadeTo notes a start level, a target and a duration, Update moves the level between them by
 * elapsed time, and Apply writes it into the sprites. Set breaks into this by stopping the run and
 * dropping the pending callback.
 */
#include "game/level/sprite_fade.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

void SpriteFade::FadeTo(float to, float seconds, std::function<void()> done) {
  from_ = level_;
  to_ = to;
  seconds_ = seconds;
  elapsed_ = 0;
  done_ = std::move(done);
  running_ = true;
  // A zero or negative duration finishes here, so done runs before FadeTo returns.
  if (!(seconds > 0)) Update();
}

void SpriteFade::Set(float level) {
  running_ = false;
  done_ = nullptr;
  level_ = level;
  Apply();
}

void SpriteFade::Update() {
  if (!running_) return;
  elapsed_ += engine::Time::deltaTime();
  float t = seconds_ > 0 ? std::clamp(elapsed_ / seconds_, 0.0f, 1.0f) : 1.0f;
  level_ = from_ + (to_ - from_) * t;
  Apply();
  if (t < 1) return;
  running_ = false;
  // Moved out and cleared before the call, so done may start a new fade without losing that fade's
  // callback.
  if (auto done = std::move(done_)) {
    done_ = nullptr;
    done();
  }
}

void SpriteFade::Apply() {
  if (!captured_) {
    captured_ = true;
    for (engine::SpriteRenderer* r :
         sceneObject()->GetComponentsInChildren<engine::SpriteRenderer>(true))
      base_.emplace_back(engine::Ref<engine::SpriteRenderer>(r), r->color.a);
  }
  for (auto& [renderer, alpha] : base_)
    if (engine::SpriteRenderer* r = renderer.get()) r->color.a = alpha * level_;
}

SpriteFade& FadeOf(engine::SceneObject& object) {
  if (auto* fade = object.GetComponent<SpriteFade>()) return *fade;
  return *object.AddComponent<SpriteFade>();
}

}  // namespace game
