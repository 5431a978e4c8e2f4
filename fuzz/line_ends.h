#pragma once
// What a telnet peer means by data bytes: a NUL or LF right after a CR is
// part of the line end, so the door gets one CR.
#include <string>

namespace dw::fuzz {

inline std::string lineEndsJoined(const std::string& data) {
    std::string out;
    bool afterCr = false;
    for (const char c : data) {
        if (afterCr && (c == '\0' || c == '\n')) {
            afterCr = false;
            continue;
        }
        out += c;
        afterCr = c == '\r';
    }
    return out;
}

}  // namespace dw::fuzz
