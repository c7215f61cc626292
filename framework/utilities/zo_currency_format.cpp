/*
 * Builds the rows that ZoString::toCurrency picks from by taking the first bound above the number,
 * so the built-in table must keep its bounds ascending.
 */
#include "framework/utilities/zo_currency_format.hpp"

#include <limits>
#include <utility>

namespace framework {

ZoCurrencyFormat::ZoCurrencyFormat(double value_, double generation_, std::string format_,
                                   int32_t leng, std::string spacing_)
    : generation(generation_),
      value(value_),
      length(leng),
      format(std::move(format_)),
      spacing(std::move(spacing_)) {}

std::vector<ZoCurrencyFormat> ZoCurrencyFormat::standardFormat() {
  // Bounds are exclusive: 999 stays in the plain row, while 1000 already takes the K row.
  return {
      ZoCurrencyFormat(1000, 1, "", 0, ""),
      ZoCurrencyFormat(1000000, 1000, "K", 1, ","),
      ZoCurrencyFormat(1000000000, 1000000, "M", 1, ","),
      ZoCurrencyFormat(std::numeric_limits<double>::max(), 1000000000, "B", 1, ","),
  };
}

}  // namespace framework
