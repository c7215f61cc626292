#pragma once
// The settings window of the title screen: the music, the sound effects and the line
// colour. Each choice is stored at once and kept across starts; the window's switches
// show the stored state whenever it opens.
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/state/color_data.hpp"

namespace game {

class SettingsWindow : public engine::Component {
  SCRIBBALL_TYPE(SettingsWindow)

 public:
  static void Describe(engine::TypeBuilder<SettingsWindow>& t);

  engine::Ref<engine::SceneObject> window;
  // A switch: its button image (coloured on or off) and its label ("On" / "Off").
  engine::Ref<engine::Image> musicSwitch;
  engine::Ref<engine::Text> musicLabel;
  engine::Ref<engine::Image> effectsSwitch;
  engine::Ref<engine::Text> effectsLabel;
  std::shared_ptr<ColorData> colorData;
  // The colour buttons, in palette order, painted from colorData.
  std::vector<engine::Ref<engine::Image>> colorButtonImgs;

  void ButtonOpen();
  void ButtonClose();
  void ButtonMusic();
  void ButtonEffects();
  void ButtonSelectColor(int colorID);

  bool open() const { return window.alive() && window->activeSelf(); }

  void Start() override;

 private:
  void ShowState();
};

}  // namespace game
