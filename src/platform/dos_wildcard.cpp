/*
 * Translates a DOS name into an fnmatch pattern and matches with it; an fnmatch error counts as no
 * match.
 */
#include "platform/dos_wildcard.h"

#include <fnmatch.h>

namespace dw {

std::string dosWildcardPattern(std::string_view dosName) {
    std::string pattern;
    for (const char c : dosName) {
        // Unescaped, "A[1]" would match "A1" and not itself.
        if (c == '[' || c == ']' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern;
}

bool dosNameMatches(std::string_view dosName, const std::string& fileName) {
    return fnmatch(dosWildcardPattern(dosName).c_str(), fileName.c_str(), FNM_PERIOD) == 0;
}

}  // namespace dw
