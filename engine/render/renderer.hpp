#pragma once
// What every renderer shares: its drawing layer (named and ordered in
// assets/settings/render.json) and its order within the layer. Enabled renderers are
// drawn each frame by the drawing system: by layer, then order in layer, then depth
// (farther first: a larger z is farther from the camera).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

struct RenderPass;

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Paints the renderer into a drawing of the frame.
  virtual void Paint(RenderPass& /*pass*/) const {}

  // Subclasses that override these call them too: they enter and leave the drawing.
  void OnEnable() override;
  void OnDisable() override;

  // Every enabled renderer, in the order they were enabled.
  static const std::vector<Renderer*>& Enabled();
  uint64_t enableSerial() const { return enableSerial_; }

 protected:
  template <class T>
  static void DescribeRenderer(TypeBuilder<T>& t) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName)
        .Field("sortingOrder", &Renderer::sortingOrder);
  }

 private:
  uint64_t enableSerial_ = 0;
};

}  // namespace engine
