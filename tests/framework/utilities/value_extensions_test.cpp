// Integer, float and vector extensions: rounding ties to even, the clamp order of tests,
// overflow and saturation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "framework/utilities/zo_float.hpp"
#include "framework/utilities/zo_int.hpp"
#include "framework/utilities/zo_vector.hpp"

using engine::Vector2;
using engine::Vector3;
using framework::ZoFloat;
using framework::ZoInt;
using framework::ZoVec2;
using framework::ZoVec3;

namespace {
// Pins down the edge behaviour of the integer, float and vector helpers, which the tests call as
// static functions on literal values. The integer and float tests settle the rules for ties, clamp
// order, saturation and NaN, and the vector tests check that the same rules hold for each
// component. No state is shared apart from these constants. NaN has two roles here: an invalid
// number for the scalar helpers and clamp, and the mark for "leave this component alone" in set.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
// lowest() is the most negative finite float; min() would be the smallest positive normal one.
constexpr float kLowest = std::numeric_limits<float>::lowest();
}  // namespace

TEST(ZoIntTest, RoundGoesToTheNearestEvenOnTiesAndFloorDown) {
  struct Case {
    float in;
    int round, floor;
  };
  // Ties go to the even neighbour, so 1.5 and 2.5 both round to 2. Floor moves toward minus
  // infinity, so -0.4 gives -1 although it rounds to 0.
  for (const Case& c : std::vector<Case>{{0.5f, 0, 0},
                                         {1.5f, 2, 1},
                                         {2.5f, 2, 2},
                                         {3.5f, 4, 3},
                                         {-2.5f, -2, -3},
                                         {-1.5f, -2, -2},
                                         {2.4f, 2, 2},
                                         {-0.4f, 0, -1}}) {
    EXPECT_EQ(ZoInt::round(c.in), c.round) << c.in;
    EXPECT_EQ(ZoInt::floor(c.in), c.floor) << c.in;
  }
}

TEST(ZoIntTest, ConversionsOutsideTheIntegerRangeStayDefined) {
  // The results are the platform's business; here they saturate instead of overflowing.
  EXPECT_EQ(ZoInt::round(1e10f), INT_MAX);
  EXPECT_EQ(ZoInt::round(-1e10f), INT_MIN);
  // NaN lies beyond neither end of the range, so it has a result of its own, 0.
  EXPECT_EQ(ZoInt::floor(kNaN), 0);
  EXPECT_EQ(ZoInt::log(0, 2), INT_MIN);  // minus infinity
}

TEST(ZoIntTest, ClampTestsTheLowerBoundFirst) {
  struct Case {
    int a, min, max, expected;
  };
  // The order of the tests shows only when min is above max. For (5, 5, 3), 5 is not below min but
  // is above max, so the result is 3. std::clamp is no substitute, as its behaviour is undefined
  // for such bounds.
  for (const Case& c : std::vector<Case>{{4, 3, 5, 4},
                                         {2, 3, 5, 3},
                                         {6, 3, 5, 5},
                                         {3, 3, 5, 3},
                                         {5, 3, 5, 5},
                                         // min above max: below min gives min, all else max
                                         {4, 5, 3, 5},
                                         {6, 5, 3, 3},
                                         {5, 5, 3, 3}})
    EXPECT_EQ(ZoInt::clamp(c.a, c.min, c.max), c.expected) << c.a << " " << c.min << " " << c.max;
}

TEST(ZoIntTest, FloorToATargetMovesTowardZero) {
  struct Case {
    int value, target, expected;
  };
  // The remainder takes the sign of the value: -7 leaves -1, which gives -6, and the target's sign
  // has no effect. INT_MIN with -1 needs care because that quotient does not fit an int, which
  // makes even the % operator undefined in C++.
  for (const Case& c : std::vector<Case>{{7, 2, 6},
                                         {-7, 2, -6},
                                         {8, 2, 8},
                                         {7, -2, 6},
                                         {0, 5, 0},
                                         {INT_MIN, -1, INT_MIN},
                                         {INT_MIN, 3, INT_MIN + 2}})
    EXPECT_EQ(ZoInt::floor(c.value, c.target), c.expected) << c.value << " " << c.target;
  // A zero target throws for integers, while the float version returns NaN.
  EXPECT_THROW(ZoInt::floor(7, 0), std::invalid_argument);
}

TEST(ZoIntTest, AbsOfTheMostNegativeIntegerOverflows) {
  EXPECT_EQ(ZoInt::abs(-3), 3);
  EXPECT_EQ(ZoInt::abs(0), 0);
  EXPECT_EQ(ZoInt::abs(INT_MAX), INT_MAX);
  // The int range has one more negative value than positive ones, so this is the lowest input
  // whose absolute value fits.
  EXPECT_EQ(ZoInt::abs(INT_MIN + 1), INT_MAX);
  EXPECT_THROW(ZoInt::abs(INT_MIN), std::overflow_error);
}

TEST(ZoIntTest, LogarithmsRoundToTheNearestInteger) {
  EXPECT_EQ(ZoInt::log2(10), 3);
  EXPECT_EQ(ZoInt::log2(6), 3);  // 2.58
  EXPECT_EQ(ZoInt::log2(1), 0);
  // The second argument is the base. A quotient of logarithms can land a hair below 3, which
  // rounding absorbs and truncation would turn into 2.
  EXPECT_EQ(ZoInt::log(1000, 10), 3);
  EXPECT_EQ(ZoInt::log(30, 10), 1);  // 1.48
  EXPECT_EQ(ZoInt::toInt(255), 255);
  EXPECT_EQ(ZoInt::toInt(0), 0);
}

TEST(ZoFloatTest, Log2RoundsWhileLogDoesNot) {
  EXPECT_FLOAT_EQ(ZoFloat::log2(10), 3.0f);
  // The exact value is about -1.74, so the nearest whole number is -2.
  EXPECT_FLOAT_EQ(ZoFloat::log2(0.3f), -2.0f);
  EXPECT_FLOAT_EQ(ZoFloat::log2(6), 3.0f);
  EXPECT_NEAR(ZoFloat::log(10, 2), 3.321928f, 1e-5f);
  EXPECT_FLOAT_EQ(ZoFloat::log(8, 2), 3.0f);
  EXPECT_FLOAT_EQ(ZoFloat::log(100, 10), 2.0f);
}

TEST(ZoFloatTest, AbsTurnsMinusZeroIntoPlusZero) {
  EXPECT_EQ(ZoFloat::abs(-2.5f), 2.5f);
  EXPECT_EQ(ZoFloat::abs(2.5f), 2.5f);
  // -0.0f == 0.0f is true, so only the sign bit tells them apart. A plain "x < 0 ? -x : x" would
  // keep the minus sign, because -0.0f is not less than zero.
  EXPECT_FALSE(std::signbit(ZoFloat::abs(-0.0f)));
  EXPECT_FALSE(std::signbit(ZoFloat::abs(0.0f)));
}

TEST(ZoFloatTest, ClampKeepsTheIntegerOrderAndPassesNaN) {
  EXPECT_EQ(ZoFloat::clamp(4, 5, 3), 5);
  EXPECT_EQ(ZoFloat::clamp(6, 5, 3), 3);
  EXPECT_EQ(ZoFloat::clamp(-1, 0, 1), 0);
  EXPECT_EQ(ZoFloat::clamp(0.25f, 0, 1), 0.25f);
  // Comparisons of NaN with either bound are false, so neither bound replaces it.
  EXPECT_TRUE(std::isnan(ZoFloat::clamp(kNaN, 0, 1)));
  // The default bounds are the finite range, so infinities are pulled in.
  EXPECT_EQ(ZoFloat::clamp(INFINITY), kMax);
  EXPECT_EQ(ZoFloat::clamp(-INFINITY), kLowest);
  EXPECT_EQ(ZoFloat::clamp(-3.5f), -3.5f);
}

TEST(ZoFloatTest, FloorToATargetMovesTowardZero) {
  EXPECT_FLOAT_EQ(ZoFloat::floor(7.5f, 2), 6);
  // The remainder of -7.5 by 2 is -1.5, which leaves -6; rounding down would give -8.
  EXPECT_FLOAT_EQ(ZoFloat::floor(-7.5f, 2), -6);
  EXPECT_FLOAT_EQ(ZoFloat::floor(1.25f, 0.5f), 1);
  EXPECT_FLOAT_EQ(ZoFloat::floor(8, 2), 8);
  EXPECT_TRUE(std::isnan(ZoFloat::floor(7.5f, 0)));
}

TEST(ZoFloatTest, ToFloatSaturatesAtTheFiniteRange) {
  struct Case {
    double in;
    float expected;
  };
  // Converting a finite double beyond the float range is undefined in C++, so such values have to
  // be limited first. The two long literals are the largest finite floats written as doubles and
  // must come through unchanged.
  for (const Case& c : std::vector<Case>{{1e39, kMax},
                                         {-1e39, kLowest},
                                         {INFINITY, kMax},
                                         {-INFINITY, kLowest},
                                         {3.4028234663852886e38, kMax},
                                         {-3.4028234663852886e38, kLowest},
                                         {0.1, 0.1f},
                                         {-2.5, -2.5f}})
    EXPECT_EQ(ZoFloat::toFloat(c.in), c.expected) << c.in;
  // NaN does not equal itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(ZoFloat::toFloat(std::numeric_limits<double>::quiet_NaN())));
}

TEST(ZoVecTest, SetKeepsTheComponentsLeftAtNaN) {
  EXPECT_EQ(ZoVec2::set({1, 2}, 5), Vector2(5, 2));
  // NaN in the x place keeps the old 1, while y becomes 7. Arguments left out behave the same way,
  // so set cannot be used to store a NaN.
  EXPECT_EQ(ZoVec2::set({1, 2}, kNaN, 7), Vector2(1, 7));
  EXPECT_EQ(ZoVec2::set({1, 2}), Vector2(1, 2));
  EXPECT_EQ(ZoVec3::set({1, 2, 3}, kNaN, kNaN, 9), Vector3(1, 2, 9));
  EXPECT_EQ(ZoVec3::set({1, 2, 3}), Vector3(1, 2, 3));
}

TEST(ZoVecTest, FlaggedComponentsChangeAndTheOthersAreCopied) {
  EXPECT_EQ(ZoVec2::neg({3, -4}), Vector2(-3, -4));
  // There is one flag per component, and all are on by default. Here only y is negated.
  EXPECT_EQ(ZoVec2::neg({3, 4}, false, true), Vector2(3, -4));
  EXPECT_EQ(ZoVec2::abs({-3, -4}, true, false), Vector2(3, -4));
  EXPECT_EQ(ZoVec2::round({0.5f, 1.5f}), Vector2(0, 2));
  // With its flag off, y keeps its fraction and stays at 2.5.
  EXPECT_EQ(ZoVec2::round({-2.5f, 2.5f}, true, false), Vector2(-2, 2.5f));
  EXPECT_EQ(ZoVec2::floor({-1.5f, 1.5f}), Vector2(-2, 1));
  EXPECT_EQ(ZoVec3::abs({-1, -2, -3}, false, true, true), Vector3(-1, 2, 3));
  EXPECT_EQ(ZoVec3::round({0.5f, 1.5f, -2.5f}), Vector3(0, 2, -2));
  EXPECT_EQ(ZoVec3::floor({-0.5f, 0.5f, 2}, true, true, false), Vector3(-1, 0, 2));
}

TEST(ZoVecTest, LerpLimitsTToTheUnitRange) {
  // A t of 2 is limited to 1 and gives the end point instead of (20, 20).
  EXPECT_EQ(ZoVec2::lerp({0, 0}, {10, 10}, 2), Vector2(10, 10));
  EXPECT_EQ(ZoVec2::lerp({0, 0}, {10, 10}, -1), Vector2(0, 0));
  EXPECT_EQ(ZoVec2::lerp({0, 0}, {10, -10}, 0.5f), Vector2(5, -5));
  EXPECT_EQ(ZoVec3::lerp({0, 0, 0}, {2, 4, 6}, 3), Vector3(2, 4, 6));
  EXPECT_EQ(ZoVec3::lerp({0, 0, 0}, {2, 4, 6}, 0.5f), Vector3(1, 2, 3));
}

TEST(ZoVecTest, Vec3ClampBoundsEachComponentSeparately) {
  EXPECT_EQ(ZoVec3::clamp({-5, 5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Vector3(0, 1, 0.5f));
  // The integer order of tests per component: min above max.
  EXPECT_EQ(ZoVec3::clamp({4, 6, 0}, {5, 5, 0}, {3, 3, 0}), Vector3(5, 3, 0));
  // The NaN in x passes through without affecting y, which is still cut from 2 to 1. The
  // components are checked one by one because a vector holding NaN would not compare equal.
  Vector3 nan = ZoVec3::clamp({kNaN, 2, 0}, {0, 0, 0}, {1, 1, 1});
  EXPECT_TRUE(std::isnan(nan.x));
  EXPECT_EQ(nan.y, 1);
}
