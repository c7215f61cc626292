/*
 * Plays an editor level as a user level and brings the player back to the editor. Save puts the
 * level in the store; Begin, which plays the stored scene, sets the mode, takes over the playing
 * screen's back hook, starts the recorder and loads the scene. A win reaches Won, which stores the
 * replay as proof and sets the text lastResult returns. The recorder, the recording flag and the
 * earlier mode and hook are function-local statics these calls share.
 */
#include "game/editor/test_play.hpp"

#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "game/editor/editor_panel.hpp"
#include "game/editor/level_store.hpp"
#include "game/screens/playing_panel.hpp"
#include "game/state/game_manager.hpp"

namespace game {

namespace {

std::shared_ptr<TestPlay::Recorder>& TheRecorder() {
  static std::shared_ptr<TestPlay::Recorder> recorder;
  return recorder;
}

bool& Recording() {
  static bool on = false;
  return on;
}

// The mode the player had chosen before test play, given back on return.
PlayMode& ModeBefore() {
  static PlayMode mode = PlayMode::CLASSIC;
  return mode;
}

// Where the playing screen's back went before test play took it.
std::function<void()>& LeaveBefore() {
  static std::function<void()> leave;
  return leave;
}

}  // namespace

std::string& TestPlay::result() {
  static std::string text;
  return text;
}

void TestPlay::SetRecorder(std::shared_ptr<Recorder> recorder) {
  TheRecorder() = std::move(recorder);
}

bool TestPlay::recording() {
  return Recording();
}

bool TestPlay::Stored(const std::string& name) {
  return LevelStore::Current().Exists(name);
}

std::optional<LevelDocument> TestPlay::LoadStored(const std::string& name, std::string* error) {
  try {
    return LevelDocument::FromScene(LevelStore::Current().Load(name), error);
  } catch (const engine::LoadError& e) {
    // `error` may be null when the caller does not want the reason.
    if (error) *error = e.what();
    return std::nullopt;
  }
}

bool TestPlay::Save(LevelEditor& editor, std::string& error) {
  LevelStore store = LevelStore::Current();
  std::string name = editor.name();
  if (name.empty()) name = store.FreeName("My level");
  // An unchanged level keeps its file, and with it its proof.
  if (!editor.modified() && store.Exists(name)) {
    // Reached only while the file exists; an unmodified level whose file is gone is written again
    // below.
    editor.SetName(name);
    return true;
  }
  if (!store.Save(name, editor.doc().scene(), error)) return false;
  editor.SetName(name);
  // Marked only after the write succeeded, so a failed save leaves the session modified and the
  // next Save tries again.
  editor.MarkSaved();
  return true;
}

void TestPlay::Begin(const std::string& name, PlayMode mode) {
  result().clear();
  GameManager::EnsureInstance();
  if (GameManager::instance.alive()) ModeBefore() = GameManager::instance->playMode;
  GameManager::SetPlayMode(mode);
  // Saved only while no hook is held, so a second Begin does not replace an earlier hook already
  // held with the lambda below.
  if (!LeaveBefore()) LeaveBefore() = PlayingPanel::leaveUserLevel;
  // Going back stops the recorder first, so a session left before a win yields no proof, then
  // restores the mode and opens the editor. The hook stays installed until Clear.
  PlayingPanel::leaveUserLevel = [] {
    if (TheRecorder()) TheRecorder()->Stop();
    Recording() = false;
    GameManager::SetPlayMode(ModeBefore());
    engine::Scenes::LoadScene(EditorPanel::kSceneName);
  };
  const std::string scene = LevelStore::SceneName(name);
  if (TheRecorder()) {
    // The callback runs frames after Begin has returned, so it captures the name by value.
    TheRecorder()->Start(scene, mode == PlayMode::COUNTDOWN ? "countdown" : "classic",
                         [name](const engine::Json& replay) { Won(name, replay); });
    Recording() = true;
  }
  // Begun as a run's first scene, so the recorded session replays alone.
  engine::Scenes::LoadSceneAfresh(scene);
}

void TestPlay::Won(const std::string& name, const engine::Json& replay) {
  // Cleared whether or not the proof can be saved, since the recording ends with the win.
  Recording() = false;
  std::string error;
  if (LevelStore::Current().SaveProof(name, replay, error)) {
    result() = "Won: \"" + name + "\" is proven";
  } else {
    result() = "Won, but the proof was not kept: " + error;
    engine::Log::Warning(result());
  }
}

const std::string& TestPlay::lastResult() {
  return result();
}

void TestPlay::Clear() {
  if (TheRecorder()) TheRecorder()->Stop();
  Recording() = false;
  result().clear();
  // The exchange empties the slot, so the next Begin can save the hook afresh and a repeated Clear
  // leaves the current one alone.
  if (LeaveBefore()) PlayingPanel::leaveUserLevel = std::exchange(LeaveBefore(), nullptr);
}

}  // namespace game
