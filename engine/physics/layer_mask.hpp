#pragma once
// A set of physics layers as a bit mask. In files either a number or a list of layer
// names: "layerMask": ["Drawing", "Obstacle"].
#include <initializer_list>
#include <string>

#include "engine/core/reflection.hpp"

namespace engine {

struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}          // NOLINT: a mask is its bits
  constexpr operator int() const { return value; }  // NOLINT
  bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer) & 1u;
  }
  // Layers by name; unknown names are left out.
  static LayerMask GetMask(std::initializer_list<std::string> names);
};

template <>
struct FieldTraits<LayerMask> : DefaultCopy<LayerMask> {
  static constexpr FieldKind kind = FieldKind::INT;
  static void Read(LayerMask& m, const Json& j, ReadContext& ctx, const std::string& path);
  static Json Write(const LayerMask& m, WriteContext&) { return m.value; }
};

}  // namespace engine
