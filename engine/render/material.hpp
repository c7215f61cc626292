#pragma once
// A shared material: loaded once by name from assets/resources/materials/<Name>.json
// ({"color": "#RRGGBB"}); every renderer that uses it is tinted by its colour, so
// changing the colour recolours them all.
#include "engine/core/math.hpp"
#include "engine/core/resources.hpp"

namespace engine {

class Material : public Asset {
 public:
  static constexpr const char* kAssetKind = "material";
  static std::shared_ptr<Material> LoadAsset(Resources& resources, const std::string& name);

  Color color = Color::White();
};

}  // namespace engine
