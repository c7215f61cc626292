/*
 * Keeps a tile's progress in the settings store, under keys built from the level and, except for
 * stars, the current play mode. Awake numbers the tile and unlocks level 1; UpdateUI then paints
 * the tile from the stored values. Progress is read afresh on each call, so a change of mode shows
 * at the next UpdateUI.
 */
#include "game/screens/level_button.hpp"

#include <string>

#include "engine/storage/settings_store.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void LevelButton::Describe(engine::TypeBuilder<LevelButton>& t) {
  t.Field("level", &LevelButton::level)
      .Field("completedIconGO", &LevelButton::completedIconGO)
      .Field("lockIcon", &LevelButton::lockIcon)
      .Field("myText", &LevelButton::myText)
      .Field("bestStar", &LevelButton::bestStar);
}

namespace {

// Falls back to the classic mode when no GameManager is alive.
PlayMode Mode() {
  return GameManager::instance.alive() ? GameManager::instance->playMode : PlayMode::CLASSIC;
}

void SetShown(const engine::Ref<engine::SceneObject>& o, bool shown) {
  if (o.alive() && o->activeSelf() != shown) o->SetActive(shown);
}

}  // namespace

bool LevelButton::IsUnLocked() const {
  // Only a stored 1 unlocks; a missing key reads as 0, so levels start locked.
  return engine::Settings::GetInt(GameManager::UnlockKey(Mode(), level), 0) == 1;
}

void LevelButton::SetUnLocked(bool unlocked) {
  engine::Settings::SetInt(GameManager::UnlockKey(Mode(), level), unlocked ? 1 : 0);
}

bool LevelButton::IsCompleted() const {
  return engine::Settings::GetInt(GameManager::CompletedKey(Mode(), level), 0) == 1;
}

void LevelButton::SetCompleted(bool completed) {
  engine::Settings::SetInt(GameManager::CompletedKey(Mode(), level), completed ? 1 : 0);
}

int LevelButton::BestStar() const {
  return engine::Settings::GetInt(GameManager::StarKey(level), -1);
}

void LevelButton::SetBestStar(int star) {
  engine::Settings::SetInt(GameManager::StarKey(level), star);
}

void LevelButton::Awake() {
  // Gives a player with empty settings a first level to open, in the current mode.
  if (level == 1) SetUnLocked(true);
  myButton = engine::Ref<engine::Button>(GetComponent<engine::Button>());
  if (myText.alive()) myText->text = std::to_string(level);
}

void LevelButton::UpdateUI() {
  const bool unlocked = IsUnLocked();
  if (myButton.alive()) myButton->interactable = unlocked;
  SetShown(lockIcon, !unlocked);
  const bool completed = IsCompleted();
  SetShown(completedIconGO, completed);
  if (completed && Mode() == PlayMode::COUNTDOWN) ShowBestStar();
}

void LevelButton::ShowBestStar() {
  const int best = BestStar();
  // The rating counts from zero: 0 shows one star, 2 shows three, and -1 shows none.
  for (int i = 0; i <= best && i < static_cast<int>(bestStar.size()); ++i)
    if (bestStar[i].alive()) bestStar[i]->sceneObject()->SetActive(true);
}

}  // namespace game
