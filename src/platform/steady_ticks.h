#pragma once
// The PC timer's rate (18.2065 ticks a second) counted on from a start in
// microseconds: the arithmetic the POSIX clock and the simulated one share.
#include <algorithm>
#include <climits>
#include <cstdint>

namespace dw {

// Ticks of the PC timer in one day.
inline constexpr std::uint32_t kTicksPerDay = 1573040;
inline constexpr std::int64_t kMicrosPerDay = std::int64_t{86400} * 1000000;

// The tick count at micros. Whole days apart, so that the products stay
// far inside 64 bits.
constexpr std::int64_t steadyTicksAt(std::int64_t micros) {
    return micros / kMicrosPerDay * kTicksPerDay + micros % kMicrosPerDay * kTicksPerDay / kMicrosPerDay;
}

// The first microsecond at which the count reaches tick.
constexpr std::int64_t firstMicrosOfTick(std::int64_t tick) {
    const std::int64_t ofDay = tick % kTicksPerDay;
    return tick / kTicksPerDay * kMicrosPerDay + (ofDay * kMicrosPerDay + kTicksPerDay - 1) / kTicksPerDay;
}

// Milliseconds, rounded up, from micros until the count reaches tick; 0
// when it already has.
constexpr int millisUntilTickAt(std::int64_t micros, std::int64_t tick) {
    const std::int64_t left = firstMicrosOfTick(tick) - micros;
    return static_cast<int>(std::clamp<std::int64_t>((left + 999) / 1000, 0, INT_MAX));
}

}  // namespace dw
