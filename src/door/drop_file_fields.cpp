#include "door/drop_file_fields.h"

#include <algorithm>

#include "term/kit_clock.h"
#include "text/text_integer.h"
#include "text/upper_case.h"

namespace dw {

std::string_view upToNul(std::string_view field) { return field.substr(0, field.find('\0')); }

std::string_view trimmedBlanks(std::string_view text) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(' ') - start + 1);
}

std::string joinedName(std::string_view first, std::string_view last) {
    first = trimmedBlanks(first);
    last = trimmedBlanks(last);
    const std::string upperLast = upperCase(last);
    if (last.empty() || upperLast == "NLN" || upperLast == upperCase(first)) return std::string(first);
    if (first.empty()) return std::string(last);
    return std::string(first) + " " + std::string(last);
}

// The kit reads the text the same way, so a text it takes as no more than
// the cap is kept byte for byte.
std::string minutesAtMost(const std::string& text, int most) {
    const int cap = std::min(most, static_cast<int>(kMostMinutes));
    return integerValue(text) > cap ? std::to_string(cap) : text;
}

}  // namespace dw
