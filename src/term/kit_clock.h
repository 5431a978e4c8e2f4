#pragma once
// The call's clock in ticks of the steady clock: when it started and how
// many ticks the caller may use. Steady ticks never wrap or step, so
// neither midnight nor a change of the wall clock moves the caller's time.
#include <cstdint>

namespace dw {

inline constexpr std::int32_t kTicksPerMinute = 1092;
inline constexpr std::int32_t kTicksPerSecond = 18;
// The most minutes a call's clock holds: a day.
inline constexpr std::int32_t kMostMinutes = 1440;

struct KitClock {
    std::int64_t clockStart = 0;
    std::int32_t allowedTicks = 0;
    bool timeWarned = false;
    // The last clock check found the time used up (below -1 second).
    bool timeUp = false;

    // Ticks used since the clock started.
    std::int64_t elapsed(std::int64_t steadyTicks) const { return steadyTicks - clockStart; }
};

}  // namespace dw
