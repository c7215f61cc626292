/*
 * Hands the configured address to the platform, or does nothing when it is empty.
 */
#include "game/screens/show_link_game.hpp"

#include "engine/platform/platform_services.hpp"

namespace game {

void ShowLinkGame::OpenLink() {
  if (!linkGame.empty()) engine::Application::OpenURL(linkGame);
}

}  // namespace game
