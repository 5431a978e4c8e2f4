#include "login/player_names.h"

#include "text/proper_case.h"
#include "text/upper_case.h"

namespace dw {
namespace {

// The free row of the player data file is shown under this name.
constexpr std::string_view kFreeRowKey = "NO ONE YET";

std::string foldedBlanks(std::string_view text) {
    std::string folded;
    for (const char c : text) {
        if (c == ' ' && (folded.empty() || folded.back() == ' ')) continue;
        folded += c;
    }
    if (!folded.empty() && folded.back() == ' ') folded.pop_back();
    return folded;
}

// Byte 0 and byte 255 show as a blank in code page 437 without being one.
bool looksLikeBlank(char c) { return c == '\0' || c == '\xFF'; }

}  // namespace

CheckedName checkName(std::string_view typed) {
    for (const char c : typed) {
        if (looksLikeBlank(c)) return {};
    }
    std::string name = properCaseName(foldedBlanks(typed));
    if (name.empty()) return {};
    if (upperCase(name) == kFreeRowKey) return {CheckedName::Verdict::Reserved, {}};
    return {CheckedName::Verdict::Usable, std::move(name)};
}

bool isControlByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool registrable(std::string_view name) {
    for (const char c : name) {
        if (isControlByte(c)) return false;
    }
    return name.size() <= kMostNameBytes && checkName(name).verdict == CheckedName::Verdict::Usable;
}

std::string nameKey(std::string_view name) { return upperCase(foldedBlanks(name)); }

}  // namespace dw
