/*
 * Runs the title screen around the stored music setting. Start brings the music into line with it,
 * and SetMusic flips it before playing or stopping the controller. Both end in ShowMusicState, so
 * the button's sprite follows the setting and not the audio source.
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
      .Method("ButtonMenu", &SplashPanel::ButtonMenu)
      .Method("SetMusic", &SplashPanel::SetMusic)
      .Method("RateMe", &SplashPanel::RateMe);
}

void SplashPanel::Awake() {
  GameManager::EnsureInstance();
}

void SplashPanel::Start() {
  // Done here and not in Awake because a controller in the same scene sets instance in its own
  // Awake.
  InitMusic();
}

void SplashPanel::InitMusic() {
  // May be null, since this screen creates no controller; then only the sprite is updated.
  SoundController* music = SoundController::instance.get();
  if (!SoundController::IsMusicOn()) {
    if (music) music->Stop();
  } else if (music && !music->IsPlaying()) {
    // Reached only when the music is silent, so music carried over from another screen plays on
    // undisturbed.
    music->Play();
  }
  ShowMusicState();
}

void SplashPanel::ShowMusicState() {
  const size_t entry = SoundController::IsMusicOn() ? 1 : 0;
  // With a single sprite in the list, entry 1 is out of range and the button keeps its picture.
  if (soundButton.alive() && entry < soundSpirtes.size()) soundButton->sprite = soundSpirtes[entry];
}

void SplashPanel::SetMusic() {
  SoundController::SetMusicOn(!SoundController::IsMusicOn());
  if (SoundController* music = SoundController::instance.get()) {
    if (SoundController::IsMusicOn())
      music->Play();
    else
      music->Stop();
  }
  ShowMusicState();
}

void SplashPanel::RateMe() {
  if (!url.empty()) engine::Application::OpenURL(url);
}

void SplashPanel::ButtonMenu() {
  engine::Scenes::LoadScene("ModeScene");
}

void SplashPanel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) engine::Application::Quit();
}

}  // namespace game
