#pragma once
// The scene manager demo's panel content: it follows its panel's showing and hiding and,
// once all scenes are in, writes which panel it belongs to.
#include "engine/core/reflection.hpp"
#include "framework/core/zo_base_scene.hpp"

namespace framework {

class DemoPanel : public ZoBaseScene<DemoPanel> {
  SCRIBBALL_TYPE(DemoPanel)

 public:
  static void Describe(engine::TypeBuilder<DemoPanel>& t) { DescribeBase(t); }

  void Subscription() override;
};

// Writes the manager's panels into the Text on its object: in sorted order, and which
// of them are shown.
class PanelStatus : public engine::Component {
  SCRIBBALL_TYPE(PanelStatus)

 public:
  static void Describe(engine::TypeBuilder<PanelStatus>&) {}
  void LateUpdate() override;
};

}  // namespace framework
