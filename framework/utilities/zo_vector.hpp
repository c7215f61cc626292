#pragma once
// Per-component extensions of 2D and 3D float vectors; every operation returns a new
// vector. set() keeps a component whose new value is NaN; the flags pick the components
// an operation touches.
#include <limits>

#include "engine/core/math.hpp"

namespace framework {

class ZoVec2 {
 public:
  static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

  static engine::Vector2 set(engine::Vector2 v, float x = kKeep, float y = kKeep);
  static engine::Vector2 abs(engine::Vector2 v, bool x = true, bool y = true);
  // A flagged component becomes minus its magnitude.
  static engine::Vector2 neg(engine::Vector2 v, bool x = true, bool y = true);
  // Ties to even (0.5 gives 0, 1.5 gives 2).
  static engine::Vector2 round(engine::Vector2 v, bool x = true, bool y = true);
  static engine::Vector2 floor(engine::Vector2 v, bool x = true, bool y = true);
  // t is limited to 0..1 first.
  static engine::Vector2 lerp(engine::Vector2 v, engine::Vector2 target, float t);
};

class ZoVec3 {
 public:
  static constexpr float kKeep = std::numeric_limits<float>::quiet_NaN();

  // Each component as ZoFloat::clamp against the same component of min and max.
  static engine::Vector3 clamp(engine::Vector3 v, engine::Vector3 min, engine::Vector3 max);
  static engine::Vector3 set(engine::Vector3 v, float x = kKeep, float y = kKeep, float z = kKeep);
  static engine::Vector3 abs(engine::Vector3 v, bool x = true, bool y = true, bool z = true);
  static engine::Vector3 round(engine::Vector3 v, bool x = true, bool y = true, bool z = true);
  static engine::Vector3 floor(engine::Vector3 v, bool x = true, bool y = true, bool z = true);
  static engine::Vector3 lerp(engine::Vector3 v, engine::Vector3 target, float t);
};

}  // namespace framework
