#pragma once
// The title screen: the play button to the mode screen, the music switch (its sprite
// shows the stored state), the rate button (offered only with an address to open), and
// the back key, which quits the game.
// On its first frame it starts the music unless it is switched off or already playing.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/render/sprite.hpp"
#include "engine/ui/image.hpp"
#include "game/screens/link_notice.hpp"
#include "game/screens/settings_window.hpp"

namespace game {

class SplashPanel : public engine::Component {
  SCRIBBALL_TYPE(SplashPanel)

 public:
  static void Describe(engine::TypeBuilder<SplashPanel>& t);

  std::string url;
  engine::Ref<engine::Image> soundButton;
  std::vector<std::shared_ptr<engine::Sprite>> soundSpirtes;  // 0: music off, 1: on
  // The rate button, hidden while `url` is empty (optional).
  engine::Ref<engine::SceneObject> rateButton;
  // Opens the address and says when it cannot (optional).
  engine::Ref<LinkNotice> notice;
  // The settings window, which the back key closes before it quits (optional).
  engine::Ref<SettingsWindow> settings;

  void ButtonMenu();
  void SetMusic();
  void RateMe();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void InitMusic();
  void ShowMusicState();
};

}  // namespace game
