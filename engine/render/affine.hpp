#pragma once
// A 2D affine map (linear part and offset), used to place shapes from their own
// coordinates into target pixels.
#include <cmath>

#include "engine/core/math.hpp"

namespace engine {

struct Affine2 {
  // p' = x * ex + y * ey + origin
  Vector2 ex{1, 0}, ey{0, 1}, origin{0, 0};

  constexpr bool operator==(const Affine2&) const = default;
  Vector2 Apply(Vector2 p) const { return ex * p.x + ey * p.y + origin; }
  Vector2 ApplyVector(Vector2 v) const { return ex * v.x + ey * v.y; }
  // How much lengths grow on average (square root of the area factor).
  float Scale() const { return std::sqrt(std::fabs(Vector2::Cross(ex, ey))); }
  bool Mirrors() const { return Vector2::Cross(ex, ey) < 0; }
  Affine2 Then(const Affine2& outer) const {
    return {outer.ApplyVector(ex), outer.ApplyVector(ey), outer.Apply(origin)};
  }
  // The map back (a map that flattens the plane has none: the identity comes back).
  Affine2 Inverse() const {
    float det = Vector2::Cross(ex, ey);
    if (det == 0 || !std::isfinite(det)) return {};
    Vector2 ix{ey.y / det, -ex.y / det}, iy{-ey.x / det, ex.x / det};
    Affine2 back{ix, iy, {0, 0}};
    back.origin = back.ApplyVector(origin) * -1.0f;
    return back;
  }
  // A turn and a shift only (lengths and handedness kept), within a relative tolerance.
  bool Rigid(float tolerance = 1e-4f) const {
    return std::fabs(ex.x - ey.y) < tolerance && std::fabs(ex.y + ey.x) < tolerance &&
           std::fabs(Vector2::Dot(ex, ex) - 1.0f) < tolerance;
  }
  static Affine2 Translation(Vector2 t) { return {{1, 0}, {0, 1}, t}; }
  static Affine2 Scaling(float sx, float sy) { return {{sx, 0}, {0, sy}, {0, 0}}; }
};

}  // namespace engine
