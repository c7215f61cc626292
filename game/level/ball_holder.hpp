#pragma once
// Keeps the balls of a level still until the level starts, so a countdown's count-in only
// delays the level: the balls wait where they were placed instead of rolling away before
// the player may draw. The level start releases them with the velocity they had (none).
// A level whose idea does not hang on timing holds them longer, until the player's first
// finished stroke (`holdUntilFirstStroke`), so a newcomer can look before anything moves;
// the level-start event comes as before, and a countdown runs from it all the same.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/physics/rigidbody2d.hpp"

namespace game {

class BallHolder : public engine::Component {
  SCRIBBALL_TYPE(BallHolder)

 public:
  static void Describe(engine::TypeBuilder<BallHolder>& t) {
    t.Field("ballTag", &BallHolder::ballTag)
        .Field("holdUntilFirstStroke", &BallHolder::holdUntilFirstStroke);
  }

  std::string ballTag = "Ball";
  bool holdUntilFirstStroke = false;

  void OnStartLevel();
  void Awake() override;
  void Start() override;
  // After the frame's strokes are handled, so a stroke finished this frame lets the balls
  // go in the same physics step as the stroke itself.
  void LateUpdate() override;
  void OnDestroy() override;

  bool holding() const { return !held_.empty(); }

 private:
  void Release();

  struct Held {
    engine::Ref<engine::Rigidbody2D> body;
    engine::RigidbodyType2D type;
  };
  std::vector<Held> held_;
  bool started_ = false;
  bool subscribed_ = false;
};

}  // namespace game
