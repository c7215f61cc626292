#pragma once
// A button's companion that opens a configured address (http or https only).
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class ShowLinkGame : public engine::Component {
  SCRIBBALL_TYPE(ShowLinkGame)

 public:
  static void Describe(engine::TypeBuilder<ShowLinkGame>& t) {
    t.Field("linkGame", &ShowLinkGame::linkGame).Method("OpenLink", &ShowLinkGame::OpenLink);
  }

  std::string linkGame;

  void OpenLink();
};

}  // namespace game
