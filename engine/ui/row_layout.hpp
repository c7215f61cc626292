#pragma once
// Lines the shown children of a UI element up side by side, centred across its
// rectangle, `spacing` canvas units apart, each at its own width; a child that is hidden
// leaves no gap. Their vertical placement is left as laid out.
#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

class RowLayout : public Component {
 public:
  SCRIBBALL_TYPE(RowLayout)
  static void Describe(TypeBuilder<RowLayout>& t) { t.Field("spacing", &RowLayout::spacing); }

  float spacing = 0;

  void Start() override { Arrange(); }
  void LateUpdate() override { Arrange(); }
  void Arrange();
};

}  // namespace engine
