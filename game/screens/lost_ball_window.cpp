/*
 * Each Update compares the balls in play with the goals still open and, once a shortage has lasted
 * for the delay, opens the window and stops game time. The watch begins with the level-start
 * event, subscribed to in Awake and released in OnDestroy. The window opens at most once per
 * instance, since shown_ is cleared only on destruction.
 */
#include "game/screens/lost_ball_window.hpp"

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/physics/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "game/events/event_manager.hpp"
#include "game/state/target_score.hpp"

namespace game {

void LostBallWindow::Describe(engine::TypeBuilder<LostBallWindow>& t) {
  t.Field("window", &LostBallWindow::window)
      .Field("playingPanel", &LostBallWindow::playingPanel)
      .Field("margin", &LostBallWindow::margin)
      .Field("delay", &LostBallWindow::delay);
}

void LostBallWindow::Awake() {
  EventManager::onStartLevel.Subscribe(this, &LostBallWindow::OnStartLevel);
  subscribed_ = true;
}

void LostBallWindow::Start() {
  if (window.alive()) window->SetActive(false);
  hasTarget_ = engine::Runtime::Current()->FindObjectOfType<TargetScore>() != nullptr;
}

void LostBallWindow::OnDestroy() {
  if (subscribed_) EventManager::onStartLevel.Unsubscribe(this, &LostBallWindow::OnStartLevel);
  subscribed_ = false;
  // The time scale lives in the runtime, not in this object, so a stop made here is undone on the
  // way out. If the window never opened, the scale is left alone.
  if (shown_)
    if (engine::Runtime* runtime = engine::Runtime::Current())
      runtime->SetTimeScale(heldTimeScale_);
  shown_ = false;
}

int LostBallWindow::BallsInPlay(float margin) {
  engine::Runtime* runtime = engine::Runtime::Current();
  engine::Camera* camera = engine::Camera::main();
  if (!runtime || !camera) return 0;
  const engine::Vector3 c = camera->sceneObject()->transform()->position();
  const float halfW = camera->halfWidth() + margin, halfH = camera->orthographicSize + margin;
  // With gravity (0, -9.8), a ball above the view still counts because it will fall back, while
  // one below or beside the view is gone.
  const engine::Vector2 g = engine::Physics2D::gravity();
  int inPlay = 0;
  for (engine::SceneObject* o : runtime->AllObjects(false)) {
    if (o->tag != "Ball" || !o->activeInHierarchy() || o->IsDestroyed()) continue;
    const engine::Vector3 p = o->transform()->position();
    const float dx = p.x - c.x, dy = p.y - c.y;
    // Out past an edge is gone when gravity pulls it further out (or along, at the sides).
    const bool below = dy < -halfH && g.y <= 0, above = dy > halfH && g.y >= 0;
    const bool aside = (dx < -halfW && g.x <= 0) || (dx > halfW && g.x >= 0);
    if (!below && !above && !aside) ++inPlay;
  }
  return inPlay;
}

void LostBallWindow::Update() {
  PlayingPanel* panel = playingPanel.get();
  engine::Runtime* runtime = engine::Runtime::Current();
  if (!started_ || shown_ || runtime->timeScale() <= 0) return;
  if (panel && (panel->finished() || panel->gameOver())) return;
  // A level without a goal count finishes on its first ball home.
  const int needed = hasTarget_ ? TargetScore::countdownGoal : 1;
  const int inPlay = BallsInPlay(margin);
  hadBalls_ = hadBalls_ || inPlay > 0;
  // A scene without balls has none to lose.
  if (needed <= 0 || inPlay >= needed || !hadBalls_) {
    // One frame without a shortage restarts the count, so only an unbroken one opens the window.
    lostFor_ = 0;
    return;
  }
  lostFor_ += runtime->deltaTime();
  if (lostFor_ < delay) return;
  shown_ = true;
  // Must be read before the stop below, or OnDestroy would restore 0.
  heldTimeScale_ = runtime->timeScale();
  runtime->SetTimeScale(0);
  if (window.alive()) window->SetActive(true);
}

}  // namespace game
