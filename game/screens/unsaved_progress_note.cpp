/*
 * Polls the save state of the settings in Update and shows the plate in any state but SAVED,
 * switching it only on a change.
 */
#include "game/screens/unsaved_progress_note.hpp"

#include "engine/storage/settings_store.hpp"

namespace game {

void UnsavedProgressNote::Update() {
  using State = engine::SettingsStore::SaveState;
  const State state = engine::Settings::State();
  const bool shown = state != State::SAVED;
  if (plate.alive() && plate->activeSelf() != shown) plate->SetActive(shown);
  if (shown && label.alive()) label->text = state == State::LOST ? kLost : kRetrying;
}

}  // namespace game
