#pragma once
// The caller's terminal emulation, fixed at link start.
#include <cstdint>

namespace dw {

enum class Emulation {
    Ascii = 0,   // plain text: no colours, no cursor addressing
    Ansi = 1,    // ANSI escape sequences
    Avatar = 2,  // AVATAR control codes (every level above 1)
};

constexpr Emulation emulationFromLevel(std::int32_t level) {
    if (level > 1) return Emulation::Avatar;
    if (level == 1) return Emulation::Ansi;
    return Emulation::Ascii;
}

}  // namespace dw
