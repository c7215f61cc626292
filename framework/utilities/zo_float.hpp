#pragma once
// Extensions of single-precision floats.
#include <cstdint>
#include <limits>

namespace framework {

class ZoFloat {
 public:
  // x when above 0, otherwise minus x; both zeros give plus zero.
  static float abs(float x) { return x > 0 ? x : 0.0f - x; }
  // Logarithm to base, not rounded.
  static float log(float x, int32_t base);
  // Base-2 logarithm rounded ties to even (log2 of 10 is 3).
  static float log2(float x);
  // Same order of tests as ZoInt::clamp; NaN passes through.
  static float clamp(float a, float min = std::numeric_limits<float>::lowest(),
                     float max = std::numeric_limits<float>::max());
  // The multiple of target next to value on the side of zero; a target of 0 gives NaN.
  static float floor(float value, float target);
  // Nearest float, saturating at the largest and lowest finite floats; NaN stays NaN.
  static float toFloat(double value);
};

}  // namespace framework
