/*
 * Connects the title screen's buttons and back key to the music, the settings window and the mode
 * screen. The panel holds no music state of its own: the stored switch decides both what Start
 * does with the music and which sprite is shown.
 */
#include "game/screens/splash_panel.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/platform_services.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void SplashPanel::Describe(engine::TypeBuilder<SplashPanel>& t) {
  t.Field("url", &SplashPanel::url)
      .Field("soundButton", &SplashPanel::soundButton)
      .Field("soundSpirtes", &SplashPanel::soundSpirtes)
      .Field("rateButton", &SplashPanel::rateButton)
      .Field("notice", &SplashPanel::notice)
      .Field("settings", &SplashPanel::settings)
      .Method("ButtonMenu", &SplashPanel::ButtonMenu)
      .Method("SetMusic", &SplashPanel::SetMusic)
      .Method("RateMe", &SplashPanel::RateMe);
}

void SplashPanel::Awake() {
  GameManager::EnsureInstance();
  // A button with no address to open is not offered.
  if (url.empty() && rateButton.alive()) rateButton->SetActive(false);
}

void SplashPanel::Start() {
  InitMusic();
}

// Music that is already playing is not started again, so returning to the title does not restart
// the track. Without a controller only the sprite is updated.
void SplashPanel::InitMusic() {
  SoundController* music = SoundController::instance.get();
  if (!SoundController::IsMusicOn()) {
    if (music) music->Stop();
  } else if (music && !music->IsPlaying()) {
    music->Play();
  }
  ShowMusicState();
}

void SplashPanel::ShowMusicState() {
  // If the list has no sprite for this state, the button keeps the one it has.
  const size_t entry = SoundController::IsMusicOn() ? 1 : 0;
  if (soundButton.alive() && entry < soundSpirtes.size()) soundButton->sprite = soundSpirtes[entry];
}

void SplashPanel::SetMusic() {
  SoundController::SwitchMusic(!SoundController::IsMusicOn());
  ShowMusicState();
}

void SplashPanel::RateMe() {
  LinkNotice::OpenAddress(notice.get(), url);
}

void SplashPanel::ButtonMenu() {
  engine::Scenes::LoadScene("ModeScene");
}

void SplashPanel::Update() {
  // The music may have been switched in the settings window.
  ShowMusicState();
  // The key counts only on the frame it goes down, so holding it after closing the settings window
  // does not also quit the game.
  if (!engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) return;
  if (settings.alive() && settings->open())
    settings->ButtonClose();  // back closes the window first
  else
    engine::Application::Quit();
}

}  // namespace game
