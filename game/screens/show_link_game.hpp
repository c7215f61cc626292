#pragma once
// A button's companion that opens a configured address (http or https only). The button
// is hidden while the address is empty.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "game/screens/link_notice.hpp"

namespace game {

class ShowLinkGame : public engine::Component {
  SCRIBBALL_TYPE(ShowLinkGame)

 public:
  static void Describe(engine::TypeBuilder<ShowLinkGame>& t) {
    t.Field("linkGame", &ShowLinkGame::linkGame)
        .Field("linkButton", &ShowLinkGame::linkButton)
        .Field("notice", &ShowLinkGame::notice)
        .Method("OpenLink", &ShowLinkGame::OpenLink);
  }

  std::string linkGame;
  engine::Ref<engine::SceneObject> linkButton;  // optional
  engine::Ref<LinkNotice> notice;               // optional: says when it cannot open

  void OpenLink();
  void Awake() override;
};

}  // namespace game
