#pragma once
// What a telnet peer means by data bytes: a NUL or LF right after a CR is
// part of the line end, so the door gets one CR. And the lines of a file
// written with CR LF.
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

// How many lines of text end in CR LF, or -1 when bytes follow the last.
inline int crLfLines(const std::string& text) {
    int lines = 0;
    std::size_t at = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", at)) {
        ++lines;
        at = end + 2;
    }
    return at == text.size() ? lines : -1;
}

}  // namespace dw::fuzz
