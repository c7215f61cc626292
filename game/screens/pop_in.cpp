/*
 * Scales its object from a single clock, elapsed_, which OnEnable sets back to minus delay, so
 * each enabling replays the ease.
 */
#include "game/screens/pop_in.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace game {

void PopIn::OnEnable() {
  elapsed_ = -delay;
  Apply();
}

void PopIn::Update() {
  if (done()) return;
  elapsed_ += engine::Runtime::Current()->unscaledDeltaTime();
  Apply();
}

void PopIn::Apply() {
  float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  if (elapsed_ < 0) t = 0;
  // Ease out: quick at first, settling at full size.
  float eased = 1 - (1 - t) * (1 - t);
  // Scale is 0 during a delay; halfway, t = 0.5 eases to 0.75 and 0.85 becomes 0.9625.
  float s = delay > 0 && elapsed_ < 0 ? 0 : fromScale + (1 - fromScale) * eased;
  transform()->localScale = {s, s, 1};
}

}  // namespace game
