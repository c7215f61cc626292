#pragma once
// Marks the line colour in use among a window's colour buttons: whenever the window
// shows, and whenever the colour changes, the mark moves onto the button of the stored
// colour (of colour 0 for a stored colour outside the palette, as the lines are drawn).
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"

namespace game {

class ColorMark : public engine::Component {
  SCRIBBALL_TYPE(ColorMark)

 public:
  static void Describe(engine::TypeBuilder<ColorMark>& t) {
    t.Field("mark", &ColorMark::mark).Field("buttons", &ColorMark::buttons);
  }

  // A sibling of the buttons, placed where the chosen one is.
  engine::Ref<engine::SceneObject> mark;
  // The colour buttons, in palette order.
  std::vector<engine::Ref<engine::SceneObject>> buttons;

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

  void Place(int colorID);
  // The palette index the mark stands on, -1 while hidden.
  int marked() const { return marked_; }

 private:
  void OnColorChange(int colorID) { Place(colorID); }
  bool subscribed_ = false;
  int marked_ = -1;
};

}  // namespace game
