#pragma once
// The star bar of the level-completed window. Its star images are lit images laid over
// unlit places; they are only ever shown, so a new screen starts with them hidden.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/image.hpp"

namespace game {

class AchiveBar : public engine::Component {
  SCRIBBALL_TYPE(AchiveBar)

 public:
  static void Describe(engine::TypeBuilder<AchiveBar>& t) {
    t.Field("playWell", &AchiveBar::playWell).Field("stars", &AchiveBar::stars);
  }

  int playWell = 0;
  std::vector<engine::Ref<engine::Image>> stars;

  // Shows the bar and its first star + 1 star images.
  void RecieveStar(int star);
};

}  // namespace game
