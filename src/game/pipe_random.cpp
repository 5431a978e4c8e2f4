#include "game/pipe_random.h"

#include <initializer_list>

namespace dw {

namespace {

// A strong 64-bit mix, so that seeds that differ in one bit start far apart.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9E3779B97F4A7C15ULL;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ULL;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBULL;
    return value ^ (value >> 31);
}

}  // namespace

void PipeRandom::seed(std::uint64_t value) {
    increment_ = (mixed(value) << 1) | 1;
    state_ = 0;
    next();
    state_ += value;
    next();
}

std::uint32_t PipeRandom::next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    const auto shifted = static_cast<std::uint32_t>(((old >> 18) ^ old) >> 27);
    const auto rotation = static_cast<std::uint32_t>(old >> 59);
    return (shifted >> rotation) | (shifted << ((32 - rotation) & 31));
}

void PipeRandom::reseed(const DateTime& now, std::uint32_t ticks) {
    const std::uint64_t first = next();
    const std::uint64_t second = next();
    const int hundredths = ((now.hour * 60 + now.minute) * 60 + now.second) * 100 + now.hundredths;
    const auto hundredthsOfDay = static_cast<std::uint64_t>(hundredths);
    // Mixed rather than multiplied: a factor of zero (midnight) must not
    // collapse every seed of the shuffle into one.
    std::uint64_t key = 0;
    for (const std::uint64_t part : {static_cast<std::uint64_t>(now.day), hundredthsOfDay,
                                     static_cast<std::uint64_t>(ticks), (first << 32) | second}) {
        key = mixed(key ^ part);
    }
    seed(key);
}

int PipeRandom::draw(int count) {
    const auto range = static_cast<std::uint32_t>(count);
    // Values below the threshold would favour the low results; redraw them.
    const std::uint32_t threshold = (0U - range) % range;
    for (;;) {
        const std::uint32_t value = next();
        if (value >= threshold) return static_cast<int>(value % range) + 1;
    }
}

}  // namespace dw
