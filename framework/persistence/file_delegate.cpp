/*
 * Forwards engine callbacks to class-wide events, which other code such as the file store
 * subscribes to.
 */
#include "framework/persistence/file_delegate.hpp"

#include "engine/input/input.hpp"

namespace framework {

void FileDelegate::Update() {
  // Escape is the platform's back button.
  if (engine::Input::GetKeyDown(engine::KeyCode::ESCAPE)) onBack.Raise();
}

void FileDelegate::OnApplicationPause(bool paused) {
  onPause.Raise(paused);
}

void FileDelegate::OnApplicationQuit() {
  onQuit.Raise();
}

void FileDelegate::ResetClassStateForTests() {
  // Dropping the handlers also frees the records they hold, and openedFiles must empty with them,
  // or OpenWork would skip registering a reopened path.
  onPause = detail::WithEmptyHandler<OnPause>();
  onBack = detail::WithEmptyHandler<OnBack>();
  onQuit = detail::WithEmptyHandler<OnQuit>();
  openedFiles.clear();
  ZoMonoSingleton<FileDelegate>::ResetClassStateForTests();
}

}  // namespace framework
