#pragma once
// Text extensions: colour tags for log lines, hexadecimal digits, compact number texts
// and small concatenations.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "framework/utilities/zo_currency_format.hpp"

namespace framework {

// A colour with byte channels 0..255.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr bool operator==(const Color32&) const = default;
};

// Extension holders of the two colour kinds; they carry no operations.
struct ZoColor {};
struct ZoColor32 {};

// A number text that no row of a format table can express.
class FormatError : public std::runtime_error {
 public:
  FormatError() : std::runtime_error("") {}
};

class ZoString {
 public:
  // "<color=#CODE>text</color>"; the float colour's code is eight lowercase hex digits
  // (r, g, b, a, each channel times 255 rounded ties to even), the byte colour's likewise.
  static std::string color(const std::string& text, engine::Color c);
  static std::string color(const std::string& text, Color32 c);
  static std::string color(const std::string& text, const std::string& code);
  static std::string color(const std::string& text, const char* code) {
    return color(text, std::string(code ? code : ""));
  }

  // Lowercase hexadecimal digits of value followed by result; 0 gives "00", a negative
  // value its signed decimal text.
  static std::string toHex(int32_t value, const std::string& result = "");

  // Compact text of number with the first row whose bound is above it; throws
  // FormatError when there is none.
  static std::string toCurrency(int32_t number, const std::vector<ZoCurrencyFormat>& formats);

  static std::string endline(const std::string& text) { return text + "\n"; }
  static std::string insertBefore(const std::string& text, const std::string& insertor) {
    return insertor + text;
  }
  static std::string insertAfter(const std::string& text, const std::string& insertor) {
    return text + insertor;
  }
  static std::string insert(const std::string& text, const std::string& before,
                            const std::string& after) {
    return before + text + after;
  }

 private:
  static std::string getHexString(int32_t digit, bool doubleZero = false);
  // At least two hex digits: a single digit gets a leading "0".
  static std::string channelHex(int32_t channel);
};

}  // namespace framework
