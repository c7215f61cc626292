#pragma once
// The level-completed window's words: the note says how many balls came home ("Both
// balls are home." where a level needs two), and when the level just finished is the
// last one, the window says so (no "next one") and the next button, which then leads to
// the level select, says where it goes; the level select greets the player once.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/ui/text.hpp"

namespace game {

class CompletedNote : public engine::Component {
  SCRIBBALL_TYPE(CompletedNote)

 public:
  static void Describe(engine::TypeBuilder<CompletedNote>& t) {
    t.Field("title", &CompletedNote::title)
        .Field("note", &CompletedNote::note)
        .Field("nextLabel", &CompletedNote::nextLabel);
  }

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> note;
  engine::Ref<engine::Text> nextLabel;

  // The note's first line for a level that needs `balls` balls home.
  static std::string HomeLine(int balls);

  void OnEnable() override;
};

}  // namespace game
