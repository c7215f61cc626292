/*
 * Applies scalar helpers to the components of 2D and 3D vectors, so both sizes follow the same
 * rules. A component whose flag is off passes through unchanged. Interpolation limits its factor
 * once and then uses it for all components.
 */
#include "framework/utilities/zo_vector.hpp"

#include <cmath>

#include "framework/utilities/rounding.hpp"
#include "framework/utilities/zo_float.hpp"

namespace framework {

namespace {

// NaN marks an argument as not given; it needs isnan because NaN compares unequal even to itself.
// A component therefore can't be set to NaN this way.
float Keep(float own, float given) {
  return std::isnan(given) ? own : given;
}
float Abs(float c, bool on) {
  return on ? std::fabs(c) : c;
}
// Forces the sign instead of flipping it: 3 and -3 both give -3.
float Neg(float c, bool on) {
  return on ? -std::fabs(c) : c;
}
float Round(float c, bool on) {
  return on ? detail::RoundHalfEven(c) : c;
}
// Rounds towards negative infinity, so -1.5 gives -2, whereas ZoFloat::floor moves towards zero.
float Floor(float c, bool on) {
  return on ? std::floor(c) : c;
}
float Clamp01(float t) {
  return ZoFloat::clamp(t, 0.0f, 1.0f);
}
// From 2 to 10 with t 0.25 this gives 2 + 8 * 0.25 = 4. At t 1 float rounding may leave the result
// slightly off b.
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

engine::Vector2 ZoVec2::set(engine::Vector2 v, float x, float y) {
  return {Keep(v.x, x), Keep(v.y, y)};
}
engine::Vector2 ZoVec2::abs(engine::Vector2 v, bool x, bool y) {
  return {Abs(v.x, x), Abs(v.y, y)};
}
engine::Vector2 ZoVec2::neg(engine::Vector2 v, bool x, bool y) {
  return {Neg(v.x, x), Neg(v.y, y)};
}
engine::Vector2 ZoVec2::round(engine::Vector2 v, bool x, bool y) {
  return {Round(v.x, x), Round(v.y, y)};
}
engine::Vector2 ZoVec2::floor(engine::Vector2 v, bool x, bool y) {
  return {Floor(v.x, x), Floor(v.y, y)};
}
engine::Vector2 ZoVec2::lerp(engine::Vector2 v, engine::Vector2 target, float t) {
  // A factor of 1.5 ends at target instead of passing it; NaN survives the clamp and makes the
  // result NaN.
  t = Clamp01(t);
  return {Lerp(v.x, target.x, t), Lerp(v.y, target.y, t)};
}

// Where a component of min exceeds that of max, values below min still give min and the others
// give max.
engine::Vector3 ZoVec3::clamp(engine::Vector3 v, engine::Vector3 min, engine::Vector3 max) {
  return {ZoFloat::clamp(v.x, min.x, max.x), ZoFloat::clamp(v.y, min.y, max.y),
          ZoFloat::clamp(v.z, min.z, max.z)};
}
// Setting only y to 5 on (1, 2, 3) gives (1, 5, 3).
engine::Vector3 ZoVec3::set(engine::Vector3 v, float x, float y, float z) {
  return {Keep(v.x, x), Keep(v.y, y), Keep(v.z, z)};
}
engine::Vector3 ZoVec3::abs(engine::Vector3 v, bool x, bool y, bool z) {
  return {Abs(v.x, x), Abs(v.y, y), Abs(v.z, z)};
}
engine::Vector3 ZoVec3::round(engine::Vector3 v, bool x, bool y, bool z) {
  return {Round(v.x, x), Round(v.y, y), Round(v.z, z)};
}
engine::Vector3 ZoVec3::floor(engine::Vector3 v, bool x, bool y, bool z) {
  return {Floor(v.x, x), Floor(v.y, y), Floor(v.z, z)};
}
engine::Vector3 ZoVec3::lerp(engine::Vector3 v, engine::Vector3 target, float t) {
  t = Clamp01(t);
  return {Lerp(v.x, target.x, t), Lerp(v.y, target.y, t), Lerp(v.z, target.z, t)};
}

}  // namespace framework
