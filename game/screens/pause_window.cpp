/*
 * Runs the pause of a level from one flag, paused_, and the time scale saved when it was set.
 * Update passes the back key to Back, which picks one action from the state of this window and the
 * playing panel. ButtonResume and OnDestroy both end a pause by restoring the saved scale.
 */
#include "game/screens/pause_window.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"

namespace game {

void PauseWindow::Describe(engine::TypeBuilder<PauseWindow>& t) {
  t.Field("window", &PauseWindow::window)
      .Field("playingPanel", &PauseWindow::playingPanel)
      .Field("lostWindow", &PauseWindow::lostWindow)
      .Method("ButtonPause", &PauseWindow::ButtonPause)
      .Method("ButtonResume", &PauseWindow::ButtonResume);
}

namespace {

bool Shown(const engine::Ref<engine::SceneObject>& o) {
  return o.alive() && o->activeInHierarchy();
}

}  // namespace

void PauseWindow::Start() {
  if (window.alive()) window->SetActive(false);
}

void PauseWindow::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) Back();
}

void PauseWindow::Back() {
  PlayingPanel* panel = playingPanel.get();
  // The order matters: onGameOver leaves an open colour window showing, so after a time-out the
  // first press closes it and the second goes to the menu.
  if (paused_) {
    ButtonResume();
  } else if (panel && Shown(panel->colorWindow)) {
    panel->ButtonCloseColor();
  } else if (panel && (panel->finished() || panel->gameOver() || Shown(lostWindow))) {
    panel->ButtonMenu();
  } else {
    ButtonPause();
  }
}

void PauseWindow::ButtonPause() {
  // A second pause would save the 0 already set, and resuming would then leave the game frozen.
  if (paused_) return;
  PlayingPanel* panel = playingPanel.get();
  if (panel && (panel->finished() || panel->gameOver())) return;
  engine::Runtime* runtime = engine::Runtime::Current();
  heldTimeScale_ = runtime->timeScale();
  runtime->SetTimeScale(0);
  paused_ = true;
  if (window.alive()) window->SetActive(true);
}

void PauseWindow::ButtonResume() {
  if (!paused_) return;
  paused_ = false;
  engine::Runtime::Current()->SetTimeScale(heldTimeScale_);
  if (window.alive()) window->SetActive(false);
}

void PauseWindow::OnDestroy() {
  // The scale is held by the runtime, so it has to be handed back when the screen ends while
  // paused.
  if (!paused_) return;
  paused_ = false;
  if (engine::Runtime* runtime = engine::Runtime::Current()) runtime->SetTimeScale(heldTimeScale_);
}

}  // namespace game
