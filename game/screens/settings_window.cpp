/*
 * Turns taps in the settings window into stored settings and puts them into effect at once. The
 * music and effects switches go through SoundController, while the line colour is written to the
 * settings store and then announced through EventManager. No choice is cached here: ShowState
 * reads the switches back each time, so the labels follow the stored values.
 */
#include "game/screens/settings_window.hpp"

#include "engine/storage/settings_store.hpp"
#include "game/events/event_manager.hpp"
#include "game/screens/sound_controller.hpp"
#include "game/state/game_manager.hpp"

namespace game {

void SettingsWindow::Describe(engine::TypeBuilder<SettingsWindow>& t) {
  t.Field("window", &SettingsWindow::window)
      .Field("musicSwitch", &SettingsWindow::musicSwitch)
      .Field("musicLabel", &SettingsWindow::musicLabel)
      .Field("effectsSwitch", &SettingsWindow::effectsSwitch)
      .Field("effectsLabel", &SettingsWindow::effectsLabel)
      .Field("colorData", &SettingsWindow::colorData)
      .Field("colorButtonImgs", &SettingsWindow::colorButtonImgs)
      .Method("ButtonOpen", &SettingsWindow::ButtonOpen)
      .Method("ButtonClose", &SettingsWindow::ButtonClose)
      .Method("ButtonMusic", &SettingsWindow::ButtonMusic)
      .Method("ButtonEffects", &SettingsWindow::ButtonEffects)
      .Method("ButtonSelectColor", &SettingsWindow::ButtonSelectColor);
}

namespace {

// Either reference may be unset or already destroyed; the other part of the switch is still
// updated.
void ShowSwitch(const engine::Ref<engine::Image>& button, const engine::Ref<engine::Text>& label,
                bool on) {
  engine::Color color;
  engine::Color::FromHex(on ? "#27B36A" : "#8A9099", color);
  if (button.alive()) button->color = color;
  if (label.alive()) label->text = on ? "On" : "Off";
}

}  // namespace

// Painting stops at the shorter of the two lists, so with 6 buttons and 4 colours the last 2
// buttons keep the colour from their layout.
void SettingsWindow::Start() {
  if (colorData)
    for (size_t i = 0; i < colorButtonImgs.size() && i < colorData->colors.size(); ++i)
      if (colorButtonImgs[i].alive()) colorButtonImgs[i]->color = colorData->colors[i];
  if (window.alive()) window->SetActive(false);
}

void SettingsWindow::ShowState() {
  ShowSwitch(musicSwitch, musicLabel, SoundController::IsMusicOn());
  ShowSwitch(effectsSwitch, effectsLabel, SoundController::IsEffectsOn());
}

void SettingsWindow::ButtonOpen() {
  ShowState();
  if (window.alive()) window->SetActive(true);
}

void SettingsWindow::ButtonClose() {
  if (window.alive()) window->SetActive(false);
}

void SettingsWindow::ButtonMusic() {
  SoundController::SwitchMusic(!SoundController::IsMusicOn());
  ShowState();
}

void SettingsWindow::ButtonEffects() {
  SoundController::SetEffectsOn(!SoundController::IsEffectsOn());
  ShowState();
}

// The colour is stored before the event goes out, so a listener that reads the setting gets the
// new value.
void SettingsWindow::ButtonSelectColor(int colorID) {
  engine::Settings::SetInt(GameManager::kColorKey, colorID);
  EventManager::ChangeColor(colorID);
}

}  // namespace game
