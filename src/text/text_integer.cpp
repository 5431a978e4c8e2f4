/*
 * Parses an integer at the start of a text by one of two paths that treat large values
 * differently: hexadecimal wraps, decimal stops at a limit. A text with no digits gives 0.
 */
#include "text/text_integer.h"

#include <limits>

namespace dw {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}
}  // namespace

std::int32_t integerValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && text[i] == '&') {
        // "&H1F": the letter after the ampersand is skipped; the value keeps
        // the low 32 bits, as a 32-bit register would.
        std::uint32_t value = 0;
        // "&HFFFFFFFF" gives -1. With nothing after the ampersand, i is past the end and the
        // result is 0.
        for (i += 2; i < text.size() && hexDigit(text[i]) >= 0; ++i) {
            value = value * 16 + static_cast<std::uint32_t>(hexDigit(text[i]));
        }
        return static_cast<std::int32_t>(value);
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) ++i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping at each digit keeps the 64-bit value from overflowing. The sign comes later, so
        // the lowest result is -2147483647.
        if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

}  // namespace dw
