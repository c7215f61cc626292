/*
 * Logarithms, limits and conversions for single-precision values; logarithms run in double and are
 * narrowed at the end.
 */
#include "framework/utilities/zo_float.hpp"

#include <cmath>

#include "framework/utilities/rounding.hpp"

namespace framework {

float ZoFloat::log(float x, int32_t base) {
  return static_cast<float>(std::log(static_cast<double>(x)) /
                            std::log(static_cast<double>(static_cast<float>(base))));
}

float ZoFloat::log2(float x) {
  return detail::RoundHalfEven(static_cast<float>(std::log2(static_cast<double>(x))));
}

float ZoFloat::clamp(float a, float min, float max) {
  if (a < min) return min;
  if (a > max) return max;
  return a;
}

float ZoFloat::floor(float value, float target) {
  // With 7 and 2 this is 3.5 * 2 - 1 = 6; -7 gives -6, since the remainder keeps the sign of
  // value.
  const float quotient = value / target;
  const float multiple = quotient * target;
  return multiple - std::fmod(value, target);
}

float ZoFloat::toFloat(double value) {
  constexpr double kMax = static_cast<double>(std::numeric_limits<float>::max());
  // Limits are tested in double, before the cast could leave the float range; NaN fails both tests
  // and reaches the cast.
  if (value > kMax) return std::numeric_limits<float>::max();
  if (value <= -kMax) return std::numeric_limits<float>::lowest();
  return static_cast<float>(value);
}

}  // namespace framework
