/*
 * Forwards three game events, start, finish and game over, to the engine's replay outcome. It
 * holds no result itself, only whether it is subscribed.
 */
#include "game/level/level_outcome_reporter.hpp"

#include "engine/platform/replay_outcome.hpp"
#include "game/events/event_manager.hpp"

namespace game {

void LevelOutcomeReporter::Awake() {
  EventManager::onStartLevel.Subscribe(this, &LevelOutcomeReporter::OnStartLevel);
  EventManager::onFinishedLevel.Subscribe(this, &LevelOutcomeReporter::OnFinishLevel);
  EventManager::onGameOver.Subscribe(this, &LevelOutcomeReporter::OnGameOver);
  subscribed_ = true;
}

void LevelOutcomeReporter::OnDestroy() {
  if (!subscribed_) return;
  // Each pair must match the one added in Awake; an entry left behind would keep a raw pointer to
  // this object and be called after its destruction.
  EventManager::onStartLevel.Unsubscribe(this, &LevelOutcomeReporter::OnStartLevel);
  EventManager::onFinishedLevel.Unsubscribe(this, &LevelOutcomeReporter::OnFinishLevel);
  EventManager::onGameOver.Unsubscribe(this, &LevelOutcomeReporter::OnGameOver);
  subscribed_ = false;
}

void LevelOutcomeReporter::OnStartLevel() {
  engine::ReplayOutcome::LevelStarted();
}

// The level number is dropped; the parameter is there to fit the event's signature.
void LevelOutcomeReporter::OnFinishLevel(int) {
  engine::ReplayOutcome::LevelFinished();
}

void LevelOutcomeReporter::OnGameOver() {
  engine::ReplayOutcome::GameOver();
}

}  // namespace game
