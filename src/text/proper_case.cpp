/*
 * Walks the name once and picks each letter's case from the byte before it: "mary-ann O'NEIL"
 * becomes "Mary-Ann O'Neil".
 */
#include "text/proper_case.h"

namespace dw {
namespace {

bool startsWord(char previous) { return previous == '\'' || previous == ' ' || previous == '-' || previous == '.'; }

// Plain ASCII case changes: code-page-437 letters above 127 are left alone.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string properCaseName(std::string_view name) {
    std::string result(name);
    for (std::size_t i = 0; i < result.size(); ++i) {
        // The test for i == 0 comes first, so name[i - 1] is never read before the start.
        const bool capital = i == 0 || startsWord(name[i - 1]);
        result[i] = capital ? upper(name[i]) : lower(name[i]);
    }
    return result;
}

}  // namespace dw
