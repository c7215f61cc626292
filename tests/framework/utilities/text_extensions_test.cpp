// Colour tags, hexadecimal digits and compact number texts.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/utilities/zo_currency_format.hpp"
#include "framework/utilities/zo_string.hpp"

using engine::Color;
using framework::Color32;
using framework::FormatError;
using framework::ZoCurrencyFormat;
using framework::ZoString;

// Checks the text helpers of ZoString, mostly through tables of inputs and expected strings. The
// helpers build hexadecimal digits, colour tags and joined strings, while toCurrency shortens a
// number with the first fitting row of a ZoCurrencyFormat list. That list is either the standard
// one or a small one built in the test, which isolates a single rule. The tests share no state and
// can run in any order.
TEST(ZoStringTest, ToHexWritesLowercaseDigitsBeforeTheGivenSuffix) {
  struct Case {
    int value;
    std::string suffix, expected;
  };
  // Zero is the one value written with two digits, as "00", while 9 stays "9". The suffix follows
  // the digits, so 10 with "x" gives "ax". The value (1 << 24) - 1 lies just inside the range
  // where a float holds every integer exactly.
  for (const Case& c : std::vector<Case>{{0, "", "00"},
                                         {9, "", "9"},
                                         {10, "", "a"},
                                         {15, "", "f"},
                                         {16, "", "10"},
                                         {255, "", "ff"},
                                         {256, "", "100"},
                                         {4096, "", "1000"},
                                         {0xabcdef, "", "abcdef"},
                                         {(1 << 24) - 1, "", "ffffff"},
                                         {-5, "", "-5"},
                                         {10, "x", "ax"},
                                         {0, "x", "00x"}})
    EXPECT_EQ(ZoString::toHex(c.value, c.suffix), c.expected) << c.value << " " << c.suffix;
}

TEST(ZoStringTest, ToHexOfLargeIntegersStaysDefined) {
  // Past 2^24 the single-precision digit arithmetic is no longer exact, but it must not
  // overflow or run away.
  std::string hex = ZoString::toHex(INT_MAX);
  // As a float, INT_MAX becomes 2^31. Both 7fffffff and 80000000 have eight digits, so the test
  // fixes the length and the alphabet but not the digits themselves.
  EXPECT_EQ(hex.size(), 8u);
  EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
}

TEST(ZoStringTest, ColourTagsWrapTheTextWithTheColourCode) {
  struct Case {
    std::string expected, actual;
  };
  // A code given as text goes into the tag unchanged, in its own case and even when empty. A Color
  // or Color32 is written as eight lowercase digits, two per channel with alpha last: {1, 2, 255,
  // 16} gives 0102ff10.
  const std::vector<Case> cases{
      {"<color=#FF0000>A</color>", ZoString::color("A", "FF0000")},
      {"<color=#0000FF>ZoMonetization initialized!</color>",
       ZoString::color("ZoMonetization initialized!", std::string("0000FF"))},
      // The engine's blue and red.
      {"<color=#0000ffff>x</color>", ZoString::color("x", Color{0, 0, 1, 1})},
      {"<color=#ff0000ff>x</color>", ZoString::color("x", Color{1, 0, 0, 1})},
      // 0.5 * 255 = 127.5 rounds to the even 128; 0.02 * 255 = 5.1 gets a leading zero.
      {"<color=#ffffff80>x</color>", ZoString::color("x", Color{1, 1, 1, 0.5f})},
      {"<color=#05000000>x</color>", ZoString::color("x", Color{0.02f, 0, 0, 0})},
      {"<color=#0102ff10>x</color>", ZoString::color("x", Color32{1, 2, 255, 16})},
      {"<color=#00000000>x</color>", ZoString::color("x", Color32{0, 0, 0, 0})},
      // The text is a value, never a format: braces in it stay as they are.
      {"<color=#FF0000>{0} and {1}</color>", ZoString::color("{0} and {1}", "FF0000")},
      {"<color=#>A</color>", ZoString::color("A", "")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(ZoStringTest, StandardFormatCutsDigitsAndNeverRounds) {
  struct Case {
    int number;
    std::string expected;
  };
  // 1999 / 1000 is 1.999, cut after one digit to 1,9K. Cutting also keeps 999999 at 999,9K, where
  // rounding would give 1000,0K. Negative numbers lie below the first row's bound, so they are
  // written in full.
  for (const Case& c : std::vector<Case>{{0, "0"},
                                         {999, "999"},
                                         {1000, "1,0K"},
                                         {1050, "1,0K"},
                                         {1500, "1,5K"},
                                         {1999, "1,9K"},
                                         {12345, "12,3K"},
                                         {999999, "999,9K"},
                                         {1000000, "1,0M"},
                                         {1999999, "1,9M"},
                                         {999999999, "999,9M"},
                                         {1000000000, "1,0B"},
                                         {INT_MAX, "2,1B"},
                                         {-5000, "-5000"},
                                         {INT_MIN, "-2147483648"}})
    EXPECT_EQ(ZoString::toCurrency(c.number, ZoCurrencyFormat::standardFormat()), c.expected)
        << c.number;
}

TEST(ZoStringTest, DigitCountFollowsTheRowsLengthWithinTheUnitsWidth) {
  // Builds a single row that covers numbers below 1e9 and divides them by 1000, so only the digit
  // count and the separator vary.
  auto thousands = [](int length, std::string spacing) {
    return std::vector<ZoCurrencyFormat>{ZoCurrencyFormat(1e9, 1000, "K", length, spacing)};
  };
  EXPECT_EQ(ZoString::toCurrency(12045, thousands(0, ",")), "12K");  // no separator at all
  // 12045 leaves a remainder of 045, and two digits of it are 04: the leading zero stays and the 5
  // is dropped.
  EXPECT_EQ(ZoString::toCurrency(12045, thousands(2, ".")), "12.04K");
  EXPECT_EQ(ZoString::toCurrency(12045, thousands(3, " ")), "12 045K");
  // A unit of 1000 leaves three digits of remainder, so a length of 9 is cut to 3.
  EXPECT_EQ(ZoString::toCurrency(12045, thousands(9, ",")), "12,045K");  // at most three
  // A negative length still prints one digit, unlike length 0, which drops the separator and the
  // fraction.
  EXPECT_EQ(ZoString::toCurrency(12045, thousands(-4, ",")), "12,0K");   // at least one
  // With no row for small numbers, 500 is scaled too and gets a whole part of 0.
  EXPECT_EQ(ZoString::toCurrency(500, thousands(3, ",")), "0,500K");
}

TEST(ZoStringTest, NumbersNoRowCoversFailWithAFormatError) {
  // The row covers numbers below 10 and divides by 1, so 9 fits and 10 does not.
  const std::vector<ZoCurrencyFormat> tens{ZoCurrencyFormat(10, 1, "", 0, "")};
  EXPECT_EQ(ZoString::toCurrency(9, tens), "9");
  EXPECT_THROW(ZoString::toCurrency(10, tens), FormatError);  // bounds are exclusive
  EXPECT_THROW(ZoString::toCurrency(0, {}), FormatError);
  // EXPECT_THROW gives no access to the exception, so a try block is used to compare its message.
  try {
    ZoString::toCurrency(11, tens);
    ADD_FAILURE() << "no format error";
  } catch (const FormatError& e) {
    EXPECT_STREQ(e.what(), "");
  }
}

TEST(ZoStringTest, StandardFormatIsAFreshCopyOnEveryRead) {
  auto mine = ZoCurrencyFormat::standardFormat();
  ASSERT_EQ(mine.size(), 4u);
  // The changes touch only this copy. If the list were shared, the next read would show "k" and
  // three rows.
  mine[1].format = "k";
  mine.pop_back();
  auto fresh = ZoCurrencyFormat::standardFormat();
  ASSERT_EQ(fresh.size(), 4u);
  EXPECT_EQ(fresh[1].format, "K");
  EXPECT_EQ(fresh[3].format, "B");
  // For the "B" row, generation is the divisor and not the upper bound, since the row also serves
  // INT_MAX.
  EXPECT_EQ(fresh[3].generation, 1e9);
}

TEST(ZoStringTest, ConcatenationsPutThePiecesInOrder) {
  EXPECT_EQ(ZoString::insert("Record", "(", ")"), "(Record)");
  // The second argument is the piece being added, so here it ends up in front of the first.
  EXPECT_EQ(ZoString::insertBefore("b", "a"), "ab");
  EXPECT_EQ(ZoString::insertAfter("a", "b"), "ab");
  EXPECT_EQ(ZoString::endline("line"), "line\n");
  EXPECT_EQ(ZoString::insert("", "", ""), "");
}
