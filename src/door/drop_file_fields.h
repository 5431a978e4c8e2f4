#pragma once
// The rules every drop file's fields share, whatever the kind: where a field
// ends, how a name is put together, how many minutes a call may be given.
#include <string>
#include <string_view>

namespace dw {

// A field up to its first NUL: writers in C end their strings with one, and
// PCBOARD.SYS pads its fields with NULs as well as blanks.
std::string_view upToNul(std::string_view field);

// The text without blanks at either end.
std::string_view trimmedBlanks(std::string_view text);

// The caller's name from a first and a last name line. A last name that is
// empty, the placeholder NLN, or the first name again (in any case) adds
// nothing.
std::string joinedName(std::string_view first, std::string_view last);

// The minutes text as the drop file gives it, or `most` when it says more
// (the call's clock holds a day at most).
std::string minutesAtMost(const std::string& text, int most);

}  // namespace dw
