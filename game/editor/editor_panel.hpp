#pragma once
// The level editor (scene "EditorScene"): the level as it will look, a palette of the
// game's elements, and a panel for the selection or the level. Tap a palette item, then
// the field, to place; drag to move (on a 0.05 grid, free while Shift or a second finger
// is down); the handles on the selection turn and resize it (the mouse wheel turns, and
// with Shift resizes; two fingers pinch and twist). Every edit can be undone. Play saves
// the level and plays it as it stands; back from the level returns here with the same
// selection.
//
// The controls are found by object name below "Editor Canvas": "TopBar/Back", "TopBar/Undo",
// "TopBar/Redo", "TopBar/Save", "TopBar/Level", "TopBar/Play", "TopBar/PlayCountdown";
// "Bottom/Palette/<kind id>", "Bottom/Palette/Prev", "Bottom/Palette/Next";
// "Bottom/Selection/Duplicate", ".../Delete", ".../Done", ".../Link"; each field a row
// "Bottom/Fields/<field>" with "Less" and "More" (a stepper) or a button of that name;
// Back's question "Unsaved/Panel/Save", ".../Discard", ".../Cancel".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/editor/editor_view.hpp"
#include "game/editor/level_editor.hpp"
#include "game/state/play_mode.hpp"

namespace game {

class EditorPanel : public engine::Component {
  SCRIBBALL_TYPE(EditorPanel)

 public:
  static void Describe(engine::TypeBuilder<EditorPanel>&) {}

  static constexpr const char* kSceneName = "EditorScene";
  static constexpr float kGrid = 0.05f;

  // Opens the editor on the stored level of that name (empty or not stored: a new level
  // that takes the name at its first save), at the next frame.
  static void OpenLevel(const std::string& name);
  // Opens the session now (the command line does, before the first scene). False with
  // a reason when the stored level cannot be read.
  static bool OpenSession(const std::string& name, std::string* error = nullptr);
  // Where Back goes once the level is saved (default: the level select).
  static std::function<void()> leave;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- what the controls do -------------------------------------------------------
  void ArmPlacing(const std::string& kindId);
  const std::string& armed() const { return armed_; }
  void Undo();
  void Redo();
  void DuplicateSelection();
  void DeleteSelection();
  void Deselect();
  // The next element tapped is linked to the selection (a door to a key, an out-gate to
  // an in-gate).
  void StartLink();
  bool linking() const { return linking_; }
  void ShowLevelPanel();
  bool Save();
  void Play(PlayMode mode);
  // Leaves the editor; a level with unsaved changes asks first (Save, Discard, Cancel).
  void Back();
  bool askingToSave() const { return question_.alive() && question_->activeSelf(); }

  // ---- the pointer on the field, in world units ------------------------------------
  // free: no grid (Shift or a second finger).
  void PointerDown(engine::Vector2 world, bool free = false);
  void PointerDrag(engine::Vector2 world, bool free = false);
  void PointerUp();
  // Turns the selection by notches of the wheel (Shift: resizes it).
  void Wheel(float notches, bool resize);
  // Two fingers: the change of their distance (a ratio) and of their angle (degrees).
  void PinchAndTwist(float scale, float degrees);

  const std::string& status() const { return status_; }
  const LevelView& view() const { return view_; }
  LevelEditor& editor() { return *LevelEditor::Current(); }

 private:
  enum class Gesture { NONE, MOVE, TURN, RESIZE };
  struct Field;

  void BuildUi();
  void BuildQuestion(engine::SceneObject* canvas);
  void Leave();
  void RefreshBottom();
  void BuildPalette(engine::SceneObject* bottom);
  void BuildSelection(engine::SceneObject* bottom);
  void BuildLevelFields(engine::SceneObject* bottom);
  void BuildFields(engine::SceneObject* bottom, const std::vector<Field>& fields, float top);
  std::vector<Field> FieldsOf(const std::string& name);
  void Changed();
  void Say(const std::string& text);
  engine::Vector2 Snap(engine::Vector2 p, bool free) const;
  void Link(const std::string& other);
  void ReadPointer();

  LevelView view_;
  engine::Ref<engine::SceneObject> canvas_, bottom_, question_;
  engine::Ref<engine::Text> statusText_;
  engine::Ref<engine::Button> undoButton_, redoButton_;
  std::string armed_;
  bool linking_ = false;
  bool levelPanel_ = false;
  int palettePage_ = 0;
  std::string status_;
  std::string shownSelection_;
  Gesture gesture_ = Gesture::NONE;
  engine::Vector2 grab_;  // the pointer's offset from the element's pivot
  engine::Vector2 lastPointer_;
  bool dirtyBottom_ = true;
  bool pinching_ = false;
  engine::Vector2 pinchSpan_;  // from the primary touch to the other, last frame
};

}  // namespace game
