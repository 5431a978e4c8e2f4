#pragma once
// How the kit reads a number from a text: blanks skipped, an optional minus,
// decimal digits up to the first non-digit, or "&H" and hexadecimal digits.
#include <cstdint>
#include <string_view>

namespace dw {

std::int32_t integerValue(std::string_view text);

}  // namespace dw
