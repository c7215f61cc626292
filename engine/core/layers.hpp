#pragma once
// Names of the 32 physics layers, class-wide; read from assets/settings/physics.json.
#include <array>
#include <string>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  // The layer with this name, or -1.
  static int NameToLayer(const std::string& name);
  static std::string LayerToName(int layer);
  static void SetName(int layer, const std::string& name);
  static void ResetToDefaults();
};

}  // namespace engine
