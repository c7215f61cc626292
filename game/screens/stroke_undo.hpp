#pragma once
// The undo button of the playing screen: each press removes the most recent finished
// stroke still in the level (then the one before it, and so on). It does nothing once
// the level is over, and the button is dimmed while there is no stroke to remove.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "game/screens/playing_panel.hpp"

namespace game {

class StrokeUndo : public engine::Component {
  SCRIBBALL_TYPE(StrokeUndo)

 public:
  static void Describe(engine::TypeBuilder<StrokeUndo>& t);

  engine::Ref<engine::Button> undoButton;
  engine::Ref<PlayingPanel> playingPanel;

  void ButtonUndo();

  // The most recent finished stroke of the active scene, or null.
  static engine::SceneObject* LastStroke();

  void Update() override;

 private:
  bool Playing() const;
};

}  // namespace game
