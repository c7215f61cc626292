/*
 * History is held as whole copies of the scene: a change stores the scene as it was before, and
 * undo and redo swap the current scene for the newest copy of one list, putting it on the other.
 */
#include "game/editor/level_editor.hpp"

namespace game {

LevelEditor::LevelEditor(LevelDocument doc, std::string name)
    : doc_(std::move(doc)), name_(std::move(name)), saved_(doc_.scene()) {}

std::unique_ptr<LevelEditor>& LevelEditor::session() {
  static std::unique_ptr<LevelEditor> current;
  return current;
}

LevelEditor& LevelEditor::Open(LevelDocument doc, std::string name) {
  session() = std::make_unique<LevelEditor>(std::move(doc), std::move(name));
  return *session();
}

void LevelEditor::Record(engine::Json before) {
  undo_.push_back(std::move(before));
  if (undo_.size() > kMaxHistory) undo_.erase(undo_.begin());
  redo_.clear();
}

void LevelEditor::BeginGesture() {
  if (!gesture_) gesture_ = std::make_unique<engine::Json>(doc_.scene());
}

void LevelEditor::EndGesture() {
  if (!gesture_) return;
  auto before = std::move(gesture_);
  if (*before != doc_.scene()) Record(std::move(*before));
}

bool LevelEditor::Undo() {
  return Travel(undo_, redo_);
}

bool LevelEditor::Redo() {
  return Travel(redo_, undo_);
}

bool LevelEditor::Travel(std::vector<engine::Json>& from, std::vector<engine::Json>& to) {
  // An open gesture is closed first so that its changes are a step of their own: an undo then
  // takes back just that step, while a redo finds its list emptied by Record and returns false.
  EndGesture();
  if (from.empty()) return false;
  to.push_back(doc_.scene());
  doc_ = *LevelDocument::FromScene(from.back());
  from.pop_back();
  Tidy();
  return true;
}

void LevelEditor::Select(const std::string& name) {
  selected_ = doc_.Has(name) ? name : "";
}

void LevelEditor::Tidy() {
  if (!selected_.empty() && !doc_.Has(selected_)) selected_.clear();
}

}  // namespace game
