#pragma once
// The drawing layers, named and ordered in assets/settings/render.json (first drawn
// first); a hidden layer is not drawn. Also the look settings of the drawing: the colour
// of the letterbox bars and the width of the feathered edge.
//
//   {"layers": [{"name": "Background"}, {"name": "Default"}, {"name": "Invisible", "hidden":
//   true}],
//    "letterboxColor": "#DDD6C8", "featherPixels": 1.0}
#include <string>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class Resources;

class DrawingLayers {
 public:
  struct Layer {
    std::string name;
    bool hidden = false;
  };

  // As many as there are physics layers; six are used.
  static constexpr size_t kMaxLayers = 32;

  DrawingLayers();
  // Reads the settings file; a damaged file is logged as one line and the defaults stay.
  void Load(Resources& resources);

  const std::vector<Layer>& layers() const { return layers_; }
  // The position of the layer in drawing order, -1 when there is no such layer.
  int IndexOf(const std::string& name) const;
  bool IsHidden(const std::string& name) const;
  // Hides or shows a layer at run time; false when there is no such layer.
  bool SetHidden(const std::string& name, bool hidden);

  Color letterboxColor{0.867f, 0.839f, 0.784f, 1};
  float featherPixels = 1.0f;

 private:
  std::vector<Layer> layers_;
};

}  // namespace engine
