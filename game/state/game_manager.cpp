/*
 * Keeps one manager alive across scene loads and records level progress in the settings store.
 * Awake claims the shared instance and subscribes to the finish and unlock events; their handlers
 * build a key from the play mode and the level number and store 1 under it. For level 0 the
 * completed and star keys are taken from playingUserLevel, so that name has to be set before such
 * a level's finish is recorded.
 */
#include "game/state/game_manager.hpp"

#include "engine/core/runtime.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/storage/settings_store.hpp"
#include "game/events/event_manager.hpp"

namespace game {

engine::Ref<GameManager> GameManager::instance;
int GameManager::playingLevel = 1;
std::string GameManager::playingUserLevel;
int GameManager::remainTime = 0;

void GameManager::Describe(engine::TypeBuilder<GameManager>& t) {
  t.Field("playMode", &GameManager::playMode).Method("ChangeMode", &GameManager::ChangeMode);
}

void GameManager::Awake() {
  // A second manager leaves before it subscribes, so one finished level is not recorded by two
  // handlers and the first manager's mode stays in force.
  if (instance.alive() && instance.get() != this) {
    engine::Destroy(sceneObject());
    return;
  }
  instance = engine::Ref<GameManager>(this);
  engine::DontDestroyOnLoad(sceneObject());
  // The mode asked for at launch (--mode) is the mode until the player picks one.
  if (engine::Application::launchMode() == "countdown")
    playMode = PlayMode::COUNTDOWN;
  else if (engine::Application::launchMode() == "classic")
    playMode = PlayMode::CLASSIC;
  EventManager::onFinishedLevel.Subscribe(this, &GameManager::OnFinishLevel);
  EventManager::onUnlockedLevel.Subscribe(this, &GameManager::OnUnlockLevel);
  subscribed_ = true;
}

void GameManager::OnDestroy() {
  // A duplicate that returned early from Awake never subscribed and has nothing to undo.
  if (!subscribed_) return;
  EventManager::onFinishedLevel.Unsubscribe(this, &GameManager::OnFinishLevel);
  EventManager::onUnlockedLevel.Unsubscribe(this, &GameManager::OnUnlockLevel);
  subscribed_ = false;
}

void GameManager::OnFinishLevel(int level) {
  engine::Settings::SetInt(CompletedKey(playMode, level), 1);
}

void GameManager::OnUnlockLevel(int level) {
  engine::Settings::SetInt(UnlockKey(playMode, level), 1);
}

std::string GameManager::UnlockKey(PlayMode mode, int level) {
  return "UnLock" + engine::EnumName(mode) + std::to_string(level);
}

std::string GameManager::CompletedKey(PlayMode mode, int level) {
  if (level == 0 && !playingUserLevel.empty()) return CompletedKey(mode, playingUserLevel);
  return "Completed" + engine::EnumName(mode) + std::to_string(level);
}

std::string GameManager::StarKey(int level) {
  // Level 3 gives "Star3"; level 0 while "Ramp" plays gives "Star/Ramp"; level 0 with no name set
  // falls through to "Star0".
  if (level == 0 && !playingUserLevel.empty()) return StarKey(playingUserLevel);
  return "Star" + std::to_string(level);
}

std::string GameManager::CompletedKey(PlayMode mode, const std::string& userLevel) {
  return "Completed" + engine::EnumName(mode) + "/" + userLevel;
}

std::string GameManager::StarKey(const std::string& userLevel) {
  return "Star/" + userLevel;
}

void GameManager::EnsureInstance() {
  if (instance.alive()) return;
  engine::SceneObject* host = engine::Runtime::Current()->CreateObject("GameManager");
  host->AddComponent<GameManager>();
}

void GameManager::SetPlayMode(PlayMode mode) {
  EnsureInstance();
  // Checked again because `instance` is set by Awake, not by EnsureInstance itself.
  if (instance.alive()) instance->playMode = mode;
}

void GameManager::ResetForTests() {
  instance.reset();
  playingLevel = 1;
  playingUserLevel.clear();
  remainTime = 0;
}

}  // namespace game
