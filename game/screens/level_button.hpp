#pragma once
// One tile of the level select: the level's number, a lock while the level is locked in
// the current mode (the button is then dimmed and takes no clicks), a check mark once it
// is completed in that mode, and in the countdown mode the stars of its best rating.
// Its click reaches the menu's ButtonLevel through the layout's binding.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LevelButton : public engine::Component {
  SCRIBBALL_TYPE(LevelButton)

 public:
  static void Describe(engine::TypeBuilder<LevelButton>& t);

  int level = 1;
  engine::Ref<engine::SceneObject> completedIconGO;
  engine::Ref<engine::SceneObject> lockIcon;
  engine::Ref<engine::Text> myText;
  std::vector<engine::Ref<engine::Image>> bestStar;
  engine::Ref<engine::Button> myButton;

  // Stored progress of `level` in the current mode (the star rating has no mode).
  bool IsUnLocked() const;
  void SetUnLocked(bool unlocked);
  bool IsCompleted() const;
  void SetCompleted(bool completed);
  int BestStar() const;  // -1 when none is stored
  void SetBestStar(int star);

  void UpdateUI();
  void ShowBestStar();

  void Awake() override;
};

}  // namespace game
