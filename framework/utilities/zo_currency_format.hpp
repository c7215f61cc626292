#pragma once
// One unit step of a compact number text ("12,3K"): numbers strictly below `value` are
// written in units of `generation`, with `length` digits after `spacing`, then `format`.
#include <cstdint>
#include <string>
#include <vector>

namespace framework {

struct ZoCurrencyFormat {
  double generation = 1;
  double value = 0;
  int32_t length = 0;
  std::string format;
  std::string spacing;

  ZoCurrencyFormat() = default;
  ZoCurrencyFormat(double value, double generation, std::string format, int32_t leng,
                   std::string spacing);

  // The built-in four rows (units, K, M, B); a new array on every call.
  static std::vector<ZoCurrencyFormat> standardFormat();
};

}  // namespace framework
