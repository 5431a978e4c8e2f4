#pragma once
// Where bytes stop being well-formed UTF-8: what a UTF-8 caller's terminal
// would show as replacement characters.
#include <cstddef>
#include <string_view>

namespace dw::test {

// The offset of the first byte that starts no well-formed character, or npos.
inline std::size_t invalidUtf8At(std::string_view bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        std::size_t length = 0;
        if (lead < 0x80) {
            length = 1;
        } else if ((lead >> 5) == 6) {
            length = 2;
        } else if ((lead >> 4) == 14) {
            length = 3;
        } else if ((lead >> 3) == 30) {
            length = 4;
        }
        if (length == 0 || at + length > bytes.size()) return at;
        for (std::size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80) return at;
        }
        at += length;
    }
    return std::string_view::npos;
}

}  // namespace dw::test
