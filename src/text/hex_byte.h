#pragma once
// A byte as two upper-case hexadecimal digits, appended to a text.
#include <string>

namespace dw {

inline void appendHexByte(std::string& text, char c) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
}

}  // namespace dw
