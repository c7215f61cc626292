#pragma once
// Tells the player plainly when a level can no longer be won: once the level has
// started, if fewer balls are still in play than the goal still needs (the others fell
// out of the view, or flew out of it with gravity pulling them further away) for half a
// second, the window shows with a retry button in front, and play stands still. No
// progress is changed.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

class LostBallWindow : public engine::Component {
  SCRIBBALL_TYPE(LostBallWindow)

 public:
  static void Describe(engine::TypeBuilder<LostBallWindow>& t);

  engine::Ref<engine::SceneObject> window;
  engine::Ref<PlayingPanel> playingPanel;
  // How far outside the view (world units) a ball counts as gone.
  float margin = 0.6f;
  // How long (seconds of game time) the level must have been lost before it is said.
  float delay = 0.5f;

  bool shown() const { return shown_; }
  // The balls still in play, for the level's own state.
  static int BallsInPlay(float margin);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStartLevel() { started_ = true; }

  bool subscribed_ = false;
  bool started_ = false;
  bool shown_ = false;
  bool hasTarget_ = false;
  bool hadBalls_ = false;
  float lostFor_ = 0;
  float heldTimeScale_ = 1;
};

}  // namespace game
