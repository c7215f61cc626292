#pragma once
// The back key in a level and the pause window. Back walks out one step: an open colour
// window closes; a shown pause window resumes; over a result (finished, out of time, ball
// lost) it goes to the level select; otherwise it pauses. While the pause window shows,
// play stands still (time scale 0, given back on resume or when the screen ends) and its
// veil keeps the pointer from the drawing.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

class PauseWindow : public engine::Component {
  SCRIBBALL_TYPE(PauseWindow)

 public:
  static void Describe(engine::TypeBuilder<PauseWindow>& t);

  engine::Ref<engine::SceneObject> window;
  engine::Ref<PlayingPanel> playingPanel;
  // A result window of another component (the lost-ball window), optional.
  engine::Ref<engine::SceneObject> lostWindow;

  void ButtonPause();
  void ButtonResume();
  // What the back key does.
  void Back();

  bool paused() const { return paused_; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool paused_ = false;
  float heldTimeScale_ = 1;
};

}  // namespace game
