#pragma once
// A no-drawing area: while the pointer rests over this object's collider the shared
// flag StaticData::TouchInArea is 1, and the drawing manager starts no stroke. A press
// there blinks the area's outline twice and plays the soft "blocked" sound.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace game {

class AreaChecker : public engine::Component {
  SCRIBBALL_TYPE(AreaChecker)

 public:
  static void Describe(engine::TypeBuilder<AreaChecker>& t) {
    t.Field("ShowItToMe", &AreaChecker::ShowItToMe);
  }

  int ShowItToMe = 0;  // a copy of the flag, taken every frame

  void Start() override;
  void Update() override;
  void OnPointerOver() override;
  void OnPointerExit() override;

  static constexpr const char* kBlockedSound = "blocked";
  static constexpr float kBlinkSeconds = 0.08f;  // each dimming and each brightening
  static constexpr float kBlinkLevel = 0;

 private:
  void Flash();
};

}  // namespace game
