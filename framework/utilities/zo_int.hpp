#pragma once
// Extensions of 32-bit signed integers.
#include <cstdint>

namespace framework {

class ZoInt {
 public:
  // Logarithm to base in single precision, rounded ties to even.
  static int32_t log(int32_t a, int32_t base);
  static int32_t log2(int32_t a) { return log(a, 2); }
  // Throws std::overflow_error for the most negative integer.
  static int32_t abs(int32_t a);
  // Nearest integer, ties to even; saturates outside the integer range.
  static int32_t round(float f);
  static int32_t floor(float f);
  static int32_t toInt(uint8_t b) { return b; }
  // The multiple of target next to value on the side of zero; throws
  // std::invalid_argument for a target of 0.
  static int32_t floor(int32_t value, int32_t target);
  // Below min gives min, else above max gives max (so min above max gives max for all
  // values not below min).
  static int32_t clamp(int32_t a, int32_t min, int32_t max);
};

}  // namespace framework
