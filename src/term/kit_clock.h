#pragma once
// The call's clock in BIOS ticks: when it started, how many ticks the
// caller may use, and the offset that absorbs the midnight wrap.
#include <cstdint>

namespace dw {

inline constexpr std::int32_t kTicksPerMinute = 1092;
inline constexpr std::int32_t kTicksPerSecond = 18;
// The most minutes a call's clock holds: a day.
inline constexpr std::int32_t kMostMinutes = 1440;
// What the kit adds when the tick count wraps at midnight.
inline constexpr std::int32_t kMidnightTicks = 1573032;

struct KitClock {
    std::int32_t clockStart = 0;
    std::int32_t allowedTicks = 0;
    std::int32_t tickOffset = 0;
    bool timeWarned = false;
    std::uint32_t lastTicks = 0;  // tick count at the last check, to see the wrap

    // Ticks used since the clock started, midnights included.
    std::int32_t elapsed(std::uint32_t ticks) const {
        return tickOffset + static_cast<std::int32_t>(ticks) - clockStart;
    }
};

}  // namespace dw
