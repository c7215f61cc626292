/*
 * Builds colour tags, hexadecimal digits and compact number texts. Both colour overloads turn
 * their channels into padded hex and end in the overload that takes a ready code. Compact numbers
 * pick a table row, then split the number into whole units and a remainder whose leading digits
 * follow the spacing.
 */
#include "framework/utilities/zo_string.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "framework/utilities/rounding.hpp"

namespace framework {

std::string ZoString::color(const std::string& text, const std::string& code) {
  return fmt::format("<color=#{1}>{0}</color>", text, code);
}

std::string ZoString::color(const std::string& text, engine::Color c) {
  // A channel of 0.5 becomes 127.5, which rounds to the even 128 and gives "80".
  auto channel = [](float v) { return channelHex(detail::RoundToInt(v * 255.0f)); };
  return color(text, channel(c.r) + channel(c.g) + channel(c.b) + channel(c.a));
}

std::string ZoString::color(const std::string& text, Color32 c) {
  return color(text, channelHex(c.r) + channelHex(c.g) + channelHex(c.b) + channelHex(c.a));
}

std::string ZoString::channelHex(int32_t channel) {
  std::string hex = toHex(channel);
  // Zero already arrives as "00", so the padding concerns 1 to 15.
  return hex.size() == 1 ? "0" + hex : hex;
}

std::string ZoString::toHex(int32_t value, const std::string& result) {
  std::string out = result;
  // The digit arithmetic runs in single precision, as the colour code always has; it is
  // exact for values below 2^24.
  while (value >= 16) {
    // Digits come out lowest first and are put in front: 160 yields 0, then 10, giving "a0".
    int32_t digit = detail::RoundToInt(std::fmod(static_cast<float>(value), 16.0f));
    out = getHexString(digit, false) + out;
    value = detail::RoundToInt(static_cast<float>(value - digit) * 0.0625f);
  }
  // The loop leaves at least 1 behind, so the double zero appears only when the value was 0 from
  // the start.
  return getHexString(value, true) + out;
}

std::string ZoString::getHexString(int32_t digit, bool doubleZero) {
  if (digit == 0 && doubleZero) return "00";
  if (digit < 10) return std::to_string(digit);
  static constexpr char kLetters[] = "abcdef";
  return std::string(1, kLetters[std::min(digit - 10, 5)]);
}

namespace {

// Plain decimal digits of a whole value: minus sign for negatives, no fraction.
std::string WholeText(double v) {
  // Without the truncation the format would round, turning 2.7 into "3".
  return fmt::format("{:.0f}", std::trunc(v));
}

}  // namespace

std::string ZoString::toCurrency(int32_t number, const std::vector<ZoCurrencyFormat>& formats) {
  const double n = static_cast<double>(number);
  // The first match wins, so with the standard table a negative number takes the plain row: -12345
  // stays "-12345".
  auto row = std::find_if(formats.begin(), formats.end(),
                          [n](const ZoCurrencyFormat& f) { return f.value > n; });
  if (row == formats.end()) throw FormatError();

  const double remainder = std::fmod(n, row->generation);
  std::string text = WholeText((n - remainder) / row->generation);
  if (row->length != 0) {
    // The remainder is padded to the digits of generation - 1: for 12045 in thousands, 45 becomes
    // "045" and the text "12,0K" instead of "12,4K".
    const size_t width = WholeText(row->generation - 1).size();
    std::string digits = remainder < 0 ? "-" : "";
    std::string magnitude = WholeText(std::fabs(remainder));
    if (magnitude.size() < width) digits += std::string(width - magnitude.size(), '0');
    digits += magnitude;
    // Digits are cut, not rounded, so 12990 gives "12,9K"; a negative length counts as 1.
    const size_t take =
        std::clamp<size_t>(static_cast<size_t>(std::max(row->length, 1)), 1, digits.size());
    text += row->spacing + digits.substr(0, take);
  }
  return text + row->format;
}

}  // namespace framework
