#pragma once
// On the playing screen: a line that tells the player when progress could not be saved
// (the settings store held by another instance or the disk full, so it is tried again;
// or a store that cannot be written at all), and goes once it is saved.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/reflection.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/ui/text.hpp"

namespace game {

class UnsavedProgressNote : public engine::Component {
  SCRIBBALL_TYPE(UnsavedProgressNote)

 public:
  static void Describe(engine::TypeBuilder<UnsavedProgressNote>& t) {
    t.Field("label", &UnsavedProgressNote::label).Field("plate", &UnsavedProgressNote::plate);
  }

  static constexpr const char* kRetrying = "Progress not saved yet: trying again";
  static constexpr const char* kLost = "Progress could not be saved";

  engine::Ref<engine::Text> label;
  engine::Ref<engine::SceneObject> plate;

  void Update() override;
};

}  // namespace game
