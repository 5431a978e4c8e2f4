#pragma once
// The kit's control texts, the same for every emulation.
#include <string_view>

namespace dw {

inline constexpr std::string_view kBell = "\x07";
inline constexpr std::string_view kCrLf = "\r\n";
inline constexpr std::string_view kBackspace = "\x08";
inline constexpr std::string_view kDestructiveBackspace = "\x08 \x08";
inline constexpr std::string_view kFormFeed = "\x0c";
inline constexpr std::string_view kEscape = "\x1b";

}  // namespace dw
