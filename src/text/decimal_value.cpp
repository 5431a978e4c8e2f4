#include "text/decimal_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace dw {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends the run of digits that starts at pos; returns how many there were.
std::size_t takeDigits(std::string_view text, std::size_t& pos, std::string& out) {
    const std::size_t start = pos;
    while (pos < text.size() && isDigit(text[pos])) out += text[pos++];
    return pos - start;
}

// The exponent part at pos, if one is there: a letter, an optional sign and
// at least one digit. Otherwise nothing is taken.
void takeExponent(std::string_view text, std::size_t& pos, std::string& out) {
    if (pos >= text.size()) return;
    const char letter = text[pos];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return;
    std::size_t next = pos + 1;
    std::string exponent = "e";
    if (next < text.size() && (text[next] == '+' || text[next] == '-')) exponent += text[next++];
    if (takeDigits(text, next, exponent) == 0) return;
    out += exponent;
    pos = next;
}

// For a number too large or too small for a double: whether it is too large.
// Its size is that of its first significant digit's place plus the exponent.
bool overflows(std::string_view number) {
    const std::size_t point = number.find('.');
    const std::size_t ePos = number.find('e');
    const std::string_view mantissa = number.substr(0, ePos);
    const std::size_t first = mantissa.find_first_not_of("0.");
    const std::size_t integerEnd = point == std::string_view::npos ? mantissa.size() : point;
    // Places left of the point count positively, right of it negatively.
    long long place = first < integerEnd ? static_cast<long long>(integerEnd - first)
                                         : -static_cast<long long>(first - integerEnd - 1);
    if (ePos != std::string_view::npos) {
        long long exponent = 0;
        std::string_view digits = number.substr(ePos + 1);
        const bool negative = !digits.empty() && digits.front() == '-';
        if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
        for (char c : digits) exponent = std::min(exponent * 10 + (c - '0'), 1000000LL);
        place += negative ? -exponent : exponent;
    }
    return place > 0;
}

}  // namespace

double decimalValue(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';

    std::string number;
    std::size_t digits = takeDigits(text, pos, number);
    if (pos < text.size() && text[pos] == '.') {
        number += text[pos++];
        digits += takeDigits(text, pos, number);
    }
    if (digits == 0) return 0.0;
    takeExponent(text, pos, number);

    // from_chars, unlike strtod, does not depend on the locale's decimal point.
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        value = overflows(number) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

std::int32_t nearestInteger(double value) {
    if (std::isnan(value)) return 0;
    const double below = std::floor(value);
    const double rest = value - below;
    double nearest = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) nearest = below + 1.0;
    constexpr double kMax = std::numeric_limits<std::int32_t>::max();
    constexpr double kMin = std::numeric_limits<std::int32_t>::min();
    if (nearest >= kMax) return std::numeric_limits<std::int32_t>::max();
    if (nearest <= kMin) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(nearest);
}

}  // namespace dw
