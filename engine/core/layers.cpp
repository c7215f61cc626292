/*
 * Maps layer numbers 0 to 31 to names in one table shared by the whole program. Out-of-range
 * numbers are ignored on writing and give an empty name on reading.
 */
#include "engine/core/layers.hpp"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n{};
    n[0] = "Default";
    return n;
  }();
  return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
  // Unnamed layers hold an empty string, so without this check an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

std::string Layers::LayerToName(int layer) {
  return layer >= 0 && layer < kCount ? Names()[layer] : std::string();
}

void Layers::SetName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kCount) Names()[layer] = name;
}

void Layers::ResetToDefaults() {
  Names() = {};
  Names()[0] = "Default";
}

}  // namespace engine
