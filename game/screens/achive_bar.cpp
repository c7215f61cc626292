/*
 * Activates the bar, then images 0 through star within the list: star 1 lights two, -1 none.
 */
#include "game/screens/achive_bar.hpp"

#include "engine/core/scene_object.hpp"

namespace game {

void AchiveBar::RecieveStar(int star) {
  sceneObject()->SetActive(true);
  for (int i = 0; i <= star && i < static_cast<int>(stars.size()); ++i)
    if (stars[i].alive()) stars[i]->sceneObject()->SetActive(true);
}

}  // namespace game
