#pragma once
// A first level's lesson, shown until the player's first press: a hand that draws the
// level's stroke along `path` over and over, leaving a faint line (`trail`), and any
// short line of text among its children. The first press that reaches the game (not one
// on a button) hides the whole object for good.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/line_renderer.hpp"

namespace game {

class TutorialHint : public engine::Component {
  SCRIBBALL_TYPE(TutorialHint)

 public:
  static void Describe(engine::TypeBuilder<TutorialHint>& t);

  std::vector<engine::Vector2> path;      // world points the hand draws through; empty: no hand
  engine::Ref<engine::SceneObject> hand;  // its fingertip at the object's origin
  engine::Ref<engine::LineRenderer> trail;
  float drawSeconds = 1.6f;  // from the first point to the last
  float restSeconds = 1.2f;  // the drawn line stays, then the hand starts again

  // The point of the path a fraction 0..1 of its length along.
  static engine::Vector2 PointAlong(const std::vector<engine::Vector2>& path, float fraction);

  void Start() override;
  void Update() override;

 private:
  void Pose(float t);
  float time_ = 0;
};

}  // namespace game
