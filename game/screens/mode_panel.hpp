#pragma once
// The mode screen: two cards, classic and countdown; choosing one stores the mode in
// the play state and opens the level select. Back (button or key) returns to the title.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class ModePanel : public engine::Component {
  SCRIBBALL_TYPE(ModePanel)

 public:
  static void Describe(engine::TypeBuilder<ModePanel>& t);

  void OnModeSelected(int mode);
  void ButtonBack();

  void Awake() override;
  void Update() override;
};

}  // namespace game
