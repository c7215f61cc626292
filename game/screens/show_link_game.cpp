/*
 * Hides the link button when no address is set, and opens the address through LinkNotice.
 */
#include "game/screens/show_link_game.hpp"

namespace game {

void ShowLinkGame::Awake() {
  if (linkGame.empty() && linkButton.alive()) linkButton->SetActive(false);
}

void ShowLinkGame::OpenLink() {
  LinkNotice::OpenAddress(notice.get(), linkGame);
}

}  // namespace game
