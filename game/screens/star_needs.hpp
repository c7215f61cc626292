#pragma once
// Under the stars of the level-completed window in the countdown mode: what each star
// needed, from the timer's thresholds ("in time", "6 s left", "12 s left").
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"  // the reading of the references to the labels
#include "engine/ui/text.hpp"
#include "game/screens/time_window.hpp"

namespace game {

class StarNeeds : public engine::Component {
  SCRIBBALL_TYPE(StarNeeds)

 public:
  static void Describe(engine::TypeBuilder<StarNeeds>& t) {
    t.Field("labels", &StarNeeds::labels).Field("timeWindow", &StarNeeds::timeWindow);
  }

  std::vector<engine::Ref<engine::Text>> labels;  // one per star, first to last
  engine::Ref<TimeWindow> timeWindow;

  // The text under star `index` (0 to 2) for the thresholds {two stars, three stars}.
  static std::string Need(int index, const std::vector<int>& starLevel);

  void OnEnable() override;
};

}  // namespace game
