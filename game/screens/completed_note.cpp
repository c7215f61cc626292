/*
 * Each time the window is enabled, the texts are set from the level's ball goal and the active
 * scene's name. A player-made level stops after the first line, a shipped one gets a second, and
 * the last one also changes the title and button.
 */
#include "game/screens/completed_note.hpp"

#include "engine/core/runtime.hpp"
#include "game/editor/level_store.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/target_score.hpp"

namespace game {

std::string CompletedNote::HomeLine(int balls) {
  if (balls == 2) return "Both balls are home.";
  if (balls == 3) return "All three balls are home.";
  if (balls > 3) return "Every ball is home.";
  return "The ball is home.";
}

void CompletedNote::OnEnable() {
  const TargetScore* target = engine::Runtime::Current()->FindObjectOfType<TargetScore>();
  const std::string home = HomeLine(target ? target->levelGoal : 1);
  const std::string scene = engine::Scenes::GetActiveSceneName();
  // A level the player made leads to no next level: the line says only that it was won.
  if (LevelStore::LevelOfScene(scene)) {
    if (note.alive()) note->text = home;
    return;
  }
  const int level = PlayingPanel::LevelOfScene(scene);
  // A scene that yields level 0 is never the last, even if LastLevel is 0 too.
  const bool last = level > 0 && level >= PlayingPanel::LastLevel();
  if (note.alive())
    note->text = home + (last ? "\nThat was the last level!" : "\nOn to the next one!");
  if (!last) return;
  if (title.alive()) title->text = "All levels done!";
  if (nextLabel.alive()) nextLabel->text = "Level select";
  // A static flag, so it can be set with no menu panel at hand.
  MenuPanel::cheer = true;
}

}  // namespace game
