/*
 * On every enable, checks whether the active scene's level has reached the last level; if so, it
 * rewrites the texts and sets MenuPanel::cheer, which the menu's Init reads and clears.
 */
#include "game/screens/last_level_note.hpp"

#include "engine/core/runtime.hpp"
#include "game/screens/menu_panel.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

void LastLevelNote::OnEnable() {
  const int level = PlayingPanel::LevelOfScene(engine::Scenes::GetActiveSceneName());
  if (level <= 0 || level < PlayingPanel::LastLevel()) return;
  if (title.alive()) title->text = "All levels done!";
  if (note.alive()) note->text = "The ball is home.\nThat was the last level!";
  if (nextLabel.alive()) nextLabel->text = "Level select";
  MenuPanel::cheer = true;
}

}  // namespace game
