#pragma once
// The clock that nothing steps, in microseconds and milliseconds.
#include <time.h>

#include <cstdint>

namespace dw {

inline std::int64_t monotonicMicros() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

inline std::int64_t monotonicMillis() { return monotonicMicros() / 1000; }

}  // namespace dw
