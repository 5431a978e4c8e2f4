#pragma once
// The game's pseudo-random numbers: a small PCG generator (32-bit output,
// 64-bit state), reseeded from the clock before every draw of the shuffle,
// with unbiased bounded draws. Cheap to reseed 120 times a load.
#include <cstdint>

#include "platform/date_time.h"

namespace dw {

class PipeRandom {
public:
    static constexpr std::uint64_t kFirstSeed = 0x4475637477726967ULL;

    explicit PipeRandom(std::uint64_t seed = kFirstSeed) { this->seed(seed); }

    void seed(std::uint64_t value);
    // A fresh seed from the day of the month, the time of day and two draws
    // of the generator itself, so that the same clock reading twice in a row
    // still moves the sequence on.
    void reseed(const DateTime& now, std::uint32_t ticks);
    // A uniform integer 1..count (count >= 1).
    int draw(int count);

private:
    std::uint32_t next();

    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 1;
};

}  // namespace dw
