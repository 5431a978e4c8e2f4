#pragma once
// A text from outside the door (a caller's or another BBS's name) inside a
// line with "@X" colour codes: each "@" doubled, which the colour-code
// printer shows as one "@", so that the text never starts a code nor loses
// a byte and the columns after it stay in place.
#include <string>
#include <string_view>

namespace dw {

inline constexpr char kColourCodeStart = '@';

std::string escapeColourCodes(std::string_view text);

}  // namespace dw
