#pragma once
// The line-colour palette: entry i is line colour i.
#include <vector>

#include "engine/core/data_asset.hpp"
#include "engine/core/math.hpp"

namespace game {

class ColorData : public engine::DataAsset {
  SCRIBBALL_TYPE(ColorData)

 public:
  static void Describe(engine::TypeBuilder<ColorData>& t) { t.Field("colors", &ColorData::colors); }

  std::vector<engine::Color> colors = std::vector<engine::Color>(9, engine::Color::Black());

  // Colour `index`; an index outside the palette (a stored value from another build, or
  // a damaged one) falls back to colour 0, and an empty palette to ink black.
  engine::Color ColorAt(int index) const {
    if (index >= 0 && index < static_cast<int>(colors.size())) return colors[index];
    return colors.empty() ? engine::Color{0.133f, 0.145f, 0.169f, 1} : colors[0];
  }
};

}  // namespace game
