#pragma once
// A no-drawing area: while the pointer rests over this object's collider the shared
// flag StaticData::TouchInArea is 1, and the drawing manager starts no stroke.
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
};

}  // namespace game
