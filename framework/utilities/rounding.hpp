#pragma once
// Float-to-integer conversions shared by the value extensions: nearest with ties to even,
// saturating instead of overflowing (NaN gives 0), so no input is undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

namespace framework::detail {

// Converts a whole-valued float or double to a 32-bit integer, saturating.
template <class F>
int32_t SaturateToInt(F whole) {
  if (std::isnan(whole)) return 0;
  if (whole <= static_cast<F>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  if (whole >= static_cast<F>(2147483648.0)) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(whole);
}

// Nearest whole value, ties to even (2.5 gives 2, 3.5 gives 4), in the value's own precision.
inline float RoundHalfEven(float v) {
  return std::nearbyint(v);
}
inline double RoundHalfEven(double v) {
  return std::nearbyint(v);
}

inline int32_t RoundToInt(float v) {
  return SaturateToInt(RoundHalfEven(v));
}

}  // namespace framework::detail
