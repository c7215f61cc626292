#pragma once
// An editing session of one level: the level, the undo and redo history of every edit,
// the selection and the level's name in the store. It outlives scene loads (test play
// leaves the editor scene and comes back to the same session).
#include <memory>
#include <string>
#include <vector>

#include "game/editor/level_document.hpp"

namespace game {

class LevelEditor {
 public:
  explicit LevelEditor(LevelDocument doc = LevelDocument::NewLevel(), std::string name = "");

  const LevelDocument& doc() const { return doc_; }
  // The level's name in the store; empty until first saved.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // Runs one edit of the level (a function of the document returning whether it did
  // anything); a change is one step of the history. Inside a gesture the changes join
  // the gesture's step.
  template <class F>
  bool Edit(F&& change) {
    engine::Json before = doc_.scene();
    bool done = change(doc_);
    if (!done || doc_.scene() == before) return false;
    if (!gesture_) Record(std::move(before));
    Tidy();
    return true;
  }
  // A drag, a pinch or a turn: every change between begin and end is one step.
  void BeginGesture();
  void EndGesture();
  bool inGesture() const { return gesture_ != nullptr; }

  bool Undo();
  bool Redo();
  bool canUndo() const { return !undo_.empty(); }
  bool canRedo() const { return !redo_.empty(); }

  const std::string& selected() const { return selected_; }
  // "" clears it; a name that is no element clears it too.
  void Select(const std::string& name);

  // Whether the level differs from what was last saved (or loaded).
  bool modified() const { return doc_.scene() != saved_; }
  void MarkSaved() { saved_ = doc_.scene(); }

  // The session of the run, kept across scene loads; null when none is open.
  static LevelEditor* Current() { return session().get(); }
  static LevelEditor& Open(LevelDocument doc, std::string name);
  static void Close() { session().reset(); }

  static constexpr size_t kMaxHistory = 500;

 private:
  static std::unique_ptr<LevelEditor>& session();
  void Record(engine::Json before);
  // Back or forth: the level from the top of one list, the current one onto the other.
  bool Travel(std::vector<engine::Json>& from, std::vector<engine::Json>& to);
  // The selection follows the document (an undone placement takes it away).
  void Tidy();

  LevelDocument doc_;
  std::string name_;
  std::string selected_;
  std::vector<engine::Json> undo_, redo_;
  std::unique_ptr<engine::Json> gesture_;  // the level when the gesture began
  engine::Json saved_;
};

}  // namespace game
