#pragma once
// The game's own keyboard, for typing a name where there is no keyboard to type on (a
// phone): digits, letters (a shift key for one capital, the first letter of an empty
// field a capital), space, backspace and done, as buttons along the bottom of the screen.
// While it shows, the window it types for is lifted clear of it. Its keys are made when
// it first shows; each is named by what it types ("q", "7", "Space", "Backspace",
// "Shift", "Done"), below "Keys".
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class OnScreenKeyboard : public engine::Component {
  SCRIBBALL_TYPE(OnScreenKeyboard)

 public:
  static void Describe(engine::TypeBuilder<OnScreenKeyboard>& t) {
    t.Field("window", &OnScreenKeyboard::window).Field("windowLift", &OnScreenKeyboard::windowLift);
  }

  engine::Ref<engine::Text> field;  // what the keys type into
  size_t maxBytes = 60;
  std::function<void()> onDone;
  engine::Ref<engine::SceneObject> window;  // lifted by windowLift canvas units while shown
  float windowLift = 260;

  // Whether a player needs it: the last press was a finger's, or nothing has been typed on
  // a keyboard in this run.
  static bool Wanted();
  // What a key does: one character typed (within maxBytes), "Space", "Backspace",
  // "Shift" or "Done".
  void Press(const std::string& key);
  bool shifted() const { return shift_; }

  // Drops the last whole UTF-8 character.
  static void EraseLastCharacter(std::string& text);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Build();
  void ShowCase();

  bool built_ = false, shift_ = false, lifted_ = false;
  float windowY_ = 0;
};

}  // namespace game
