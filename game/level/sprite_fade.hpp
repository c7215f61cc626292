#pragma once
// Fades the sprites of its object and its children in or out over seconds of game time
// (so a paused level holds the fade): each sprite's alpha is the level times the alpha
// it had when the first fade began.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace game {

class SpriteFade : public engine::Component {
  SCRIBBALL_TYPE(SpriteFade)

 public:
  static void Describe(engine::TypeBuilder<SpriteFade>&) {}

  // From the level now to `to`; `done` runs once the level is reached.
  void FadeTo(float to, float seconds, std::function<void()> done = {});
  // Jumps to a level, ending any fade without its `done`.
  void Set(float level);
  float level() const { return level_; }
  bool fading() const { return running_; }

  void Update() override;

 private:
  void Apply();
  std::vector<std::pair<engine::Ref<engine::SpriteRenderer>, float>> base_;
  bool captured_ = false;
  bool running_ = false;
  float level_ = 1, from_ = 1, to_ = 1, seconds_ = 0, elapsed_ = 0;
  std::function<void()> done_;
};

// The fade on the object, added on first use.
SpriteFade& FadeOf(engine::SceneObject& object);

}  // namespace game
