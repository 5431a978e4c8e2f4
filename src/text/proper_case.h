#pragma once
#include <string>
#include <string_view>

namespace dw {

// The caller's name as it is shown: the first letter and every letter after
// an apostrophe, a blank, a hyphen or a full stop in upper case, all other
// letters in lower case. Only A to Z change; other bytes stay as they are.
std::string properCaseName(std::string_view name);

}  // namespace dw
