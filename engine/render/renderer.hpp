#pragma once
// What every renderer shares: its drawing layer (named and ordered in
// assets/settings/render.json) and its order within the layer.
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/reflection.hpp"

namespace engine {

class Renderer : public Component {
 public:
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

 protected:
  template <class T>
  static void DescribeRenderer(TypeBuilder<T>& t) {
    t.Field("sortingLayerName", &Renderer::sortingLayerName).Field("sortingOrder", &Renderer::sortingOrder);
  }
};

}  // namespace engine
