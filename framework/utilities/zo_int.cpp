/*
 * Integer counterparts of the float helpers: rounding and saturation are left to the shared
 * rounding functions, while the integer paths guard the cases where plain arithmetic would
 * overflow or divide by zero.
 */
#include "framework/utilities/zo_int.hpp"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "framework/utilities/rounding.hpp"

namespace framework {

int32_t ZoInt::log(int32_t a, int32_t base) {
  // Passing through float rounds arguments beyond 2^24 that have no exact float.
  const double fa = static_cast<float>(a), fb = static_cast<float>(base);
  return detail::RoundToInt(static_cast<float>(std::log(fa) / std::log(fb)));
}

int32_t ZoInt::abs(int32_t a) {
  if (a == std::numeric_limits<int32_t>::min())
    throw std::overflow_error("the most negative integer has no positive counterpart");
  return a >= 0 ? a : -a;
}

int32_t ZoInt::round(float f) {
  return detail::RoundToInt(f);
}

int32_t ZoInt::floor(float f) {
  // Goes towards negative infinity, so -2.5 gives -3, unlike the two-integer overload.
  return detail::SaturateToInt(std::floor(f));
}

int32_t ZoInt::floor(int32_t value, int32_t target) {
  if (target == 0) throw std::invalid_argument("floor needs a non-zero target");
  // Every integer is a multiple of -1 (and the most negative one % -1 would overflow).
  if (target == -1) return value;
  // The remainder has the sign of value: -7 and 3 give -7 - (-1) = -6.
  return value - value % target;
}

int32_t ZoInt::clamp(int32_t a, int32_t min, int32_t max) {
  if (a < min) return min;
  if (a > max) return max;
  return a;
}

}  // namespace framework
