#pragma once
// Numbers read from the door's text files: a sign, digits, a fraction and an
// exponent (E or D), the first other character ends the number; the value
// goes to the nearest integer, halves to the even one, within 32 bits.
#include <cstdint>
#include <string_view>

namespace dw {

// The number at the start of a text: leading blanks skipped, an optional
// sign, digits with an optional fraction and exponent (E or D); the first
// other character ends it. A text that starts with no number is 0.
double decimalValue(std::string_view text);

// The nearest integer, halves to the even one, clamped to 32 bits.
std::int32_t nearestInteger(double value);

}  // namespace dw
