/*
 * Stores the mode picked on a card in the play state before asking for the menu scene; Awake makes
 * sure the play state and the music controller exist first.
 */
#include "game/screens/mode_panel.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void ModePanel::Describe(engine::TypeBuilder<ModePanel>& t) {
  t.Method("OnModeSelected", &ModePanel::OnModeSelected)
      .Method("ButtonBack", &ModePanel::ButtonBack);
}

void ModePanel::Awake() {
  GameManager::EnsureInstance();
  SoundController::EnsureInstance();
}

void ModePanel::OnModeSelected(int mode) {
  // Only 1 selects countdown; 0, 2 or a negative number gives classic.
  GameManager::instance->playMode = mode == 1 ? PlayMode::COUNTDOWN : PlayMode::CLASSIC;
  engine::Scenes::LoadScene("MenuScene");
}

void ModePanel::ButtonBack() {
  engine::Scenes::LoadScene("SplashScene");
}

void ModePanel::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) ButtonBack();
}

}  // namespace game
