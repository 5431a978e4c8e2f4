#pragma once
// One key from the sysop's keyboard, as the BIOS keyboard service gives it.
#include <cstdint>

namespace dw {

struct LocalKey {
    std::uint8_t charCode = 0;  // 0 for keys without a character (arrows, Alt+letter)
    std::uint8_t scanCode = 0;  // PC scan code; only meaningful when charCode is 0
    bool alt = false;           // typed with Alt held
    friend bool operator==(const LocalKey&, const LocalKey&) = default;
};

}  // namespace dw
