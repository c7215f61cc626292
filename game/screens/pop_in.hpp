#pragma once
// A short ease when a window or a star appears: from `fromScale` to full size over
// `duration` seconds after `delay`, in real time, so it plays the same whatever the
// game's time scale.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class PopIn : public engine::Component {
  SCRIBBALL_TYPE(PopIn)

 public:
  static void Describe(engine::TypeBuilder<PopIn>& t) {
    t.Field("duration", &PopIn::duration)
        .Field("delay", &PopIn::delay)
        .Field("fromScale", &PopIn::fromScale);
  }

  float duration = 0.15f;
  float delay = 0;
  float fromScale = 0.85f;

  void OnEnable() override;
  void Update() override;

  bool done() const { return elapsed_ >= duration; }

 private:
  void Apply();
  float elapsed_ = 0;
};

}  // namespace game
