#pragma once
// Test play from the editor: the level is saved to the user's level store, played as a
// user level in the chosen mode with the whole game around it, and back (the playing
// screen's menu or the back key) returns to the editor's session. The session is recorded
// while it runs; the first win keeps that recording beside the level as its proof.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/reflection.hpp"
#include "game/editor/level_document.hpp"
#include "game/editor/level_editor.hpp"
#include "game/state/play_mode.hpp"

namespace game {

class TestPlay {
 public:
  // Records the game's input from the coming frame on as a replay of a scene, and calls
  // `won` with the replay (its JSON) in the frame after the scene's level is finished.
  // The app installs one; without one, test play is not recorded and proves nothing.
  class Recorder {
   public:
    virtual ~Recorder() = default;
    virtual void Start(const std::string& scene, const std::string& mode,
                       std::function<void(const engine::Json& replay)> won) = 0;
    virtual void Stop() = 0;
  };
  static void SetRecorder(std::shared_ptr<Recorder> recorder);
  static bool recording();

  // ---- the store, as the editor uses it ---------------------------------------------
  static bool Stored(const std::string& name);
  static std::optional<LevelDocument> LoadStored(const std::string& name, std::string* error);
  // Saves the session's level (a new one first takes a free name); false with the reason.
  static bool Save(LevelEditor& editor, std::string& error);

  // Plays the stored level; back returns to the editor.
  static void Begin(const std::string& name, PlayMode mode);
  // What the last test play came to, said once back in the editor ("" when nothing).
  static const std::string& lastResult();
  // Ends the test play's hooks (the editor is left).
  static void Clear();

  // Keeps a won session as the proof of the level (what the recorder's `won` does).
  static void Won(const std::string& name, const engine::Json& replay);

 private:
  static std::string& result();
};

}  // namespace game
