#pragma once
// The clock that nothing steps, in nanoseconds: what the benchmarks time with.
#include <time.h>

#include <cstdint>

namespace dw::harness {

inline std::int64_t monotonicNanos() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace dw::harness
