/*
 * Checks how text becomes a double and how a double becomes a 32-bit integer, each with its own
 * table. The two steps are tested apart, so parsing may yield infinity while only nearestInteger
 * has to bring it into range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text/decimal_value.h"

namespace dw {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ValueCase {
    std::string text;
    double expected;
};

// Reading stops at the first character that cannot continue the number, so "1e+" gives 1, and no
// digits at all gives 0. D works as an exponent letter like E. The exponent must not overflow on
// its own: "0.001e309" is 0.001 times 10^309, which still fits as 1e306.
TEST(DecimalValue, ReadsTheLeadingNumberAsBasicDoes) {
    const ValueCase cases[] = {
        {"", 0.0},
        {"42", 42.0},
        {"   42", 42.0},
        {"\t9", 9.0},
        {"-7", -7.0},
        {"+7", 7.0},
        {"3.25", 3.25},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.75", -0.75},
        {"2785.000", 2785.0},
        {"1e3", 1000.0},
        {"1E+2", 100.0},
        {"25e-1", 2.5},
        {"2.5D-1", 0.25},
        {"4d2", 400.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"7E-x", 7.0},
        {"12abc", 12.0},
        {"1 2", 1.0},
        {"1,5", 1.0},
        {"42\r", 42.0},
        {"abc", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"- 5", 0.0},
        {"+-5", 0.0},
        {"x12", 0.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"1e400", kInfinity},
        {"-1e400", -kInfinity},
        {"0.001e309", 1e306},
        {"1e-400", 0.0},
        {"0.0000001e-320", 0.0},
        {"1e99999999999999999999", kInfinity},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\"");
        EXPECT_EQ(decimalValue(c.text), c.expected);
    }
}

struct RoundCase {
    double value;
    std::int32_t expected;
};

// A tie goes to the even neighbour: 118.5 gives 118 but 119.5 gives 120. Values beyond the range,
// infinities included, stop at kMin or kMax, and NaN gives 0.
TEST(DecimalValue, NearestIntegerTakesHalvesToEvenAndClamps) {
    const RoundCase cases[] = {
        {0.0, 0},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {2.4999, 2},
        {2.5000001, 3},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-2.6, -3},
        {119.5, 120},
        {118.5, 118},
        {2147483646.5, 2147483646},
        {2147483647.4, kMax},
        {1e10, kMax},
        {-2147483648.0, kMin},
        {-1e10, kMin},
        {kInfinity, kMax},
        {-kInfinity, kMin},
        {std::nan(""), 0},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE("value " + std::to_string(c.value));
        EXPECT_EQ(nearestInteger(c.value), c.expected);
    }
}

}  // namespace
}  // namespace dw
