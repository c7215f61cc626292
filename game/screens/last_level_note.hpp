#pragma once
// On the level-completed window: when the level just finished is the last one, the
// window says so (no "next one") and the next button, which then leads to the level
// select, says where it goes; the level select greets the player once.
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"

namespace game {

class LastLevelNote : public engine::Component {
  SCRIBBALL_TYPE(LastLevelNote)

 public:
  static void Describe(engine::TypeBuilder<LastLevelNote>& t) {
    t.Field("title", &LastLevelNote::title)
        .Field("note", &LastLevelNote::note)
        .Field("nextLabel", &LastLevelNote::nextLabel);
  }

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> note;
  engine::Ref<engine::Text> nextLabel;

  void OnEnable() override;
};

}  // namespace game
