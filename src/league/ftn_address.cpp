/*
 * Reads an address part by part from the left and rebuilds it from the numbers, so that different
 * spellings of one address come out equal: "021:1/0101.0" becomes "21:1/101".
 */
#include "league/ftn_address.h"

namespace dw {

namespace {

// The number at text[at..] up to a separator; advances at; -1 when there is none.
long addressPart(std::string_view text, std::size_t& at) {
    constexpr std::size_t kMostDigits = 5;
    long value = 0;
    std::size_t digits = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        // Leading zeros count as digits too; the limit keeps value at 99999 or less, so it cannot
        // overflow.
        if (++digits > kMostDigits) return -1;
        value = value * 10 + (text[at++] - '0');
    }
    return digits == 0 ? -1 : value;
}

}  // namespace

std::optional<std::string> canonicalAddress(std::string_view text) {
    std::size_t at = 0;
    std::string plain;
    for (const char separator : std::string_view(":/.")) {
        const long part = addressPart(text, at);
        if (part < 0) return std::nullopt;
        plain += std::to_string(part);
        // The text may end after the node, but zone and net must be followed by their separator.
        if (at == text.size() && separator == '.') return plain;
        if (at == text.size() || text[at] != separator) return std::nullopt;
        plain += separator;
        ++at;
    }
    const long point = addressPart(text, at);
    // Anything left after the point, as in "21:1/101.2x", refuses the whole address.
    if (point < 0 || at != text.size()) return std::nullopt;
    // Point 0 is the node itself.
    if (point == 0) plain.pop_back();
    if (point != 0) plain += std::to_string(point);
    return plain;
}

std::string addressStem(std::string_view canonical) {
    std::string stem(canonical);
    for (char& c : stem) {
        if (c == ':' || c == '/' || c == '.') c = '-';
    }
    return stem;
}

}  // namespace dw
