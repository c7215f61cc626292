#pragma once
// The stand-in of the level-select screen: a button opens a level by number.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class PlaceholderMenu : public engine::Component {
  SCRIBBALL_TYPE(PlaceholderMenu)

 public:
  static void Describe(engine::TypeBuilder<PlaceholderMenu>& t) {
    t.Method("ButtonLevel", &PlaceholderMenu::ButtonLevel);
  }

  // Plays level `level`: sets the play state and loads "Level" followed by the number.
  void ButtonLevel(int level);
};

}  // namespace game
