#pragma once
// The bytes and SGR values that both readers of the local screen know: the
// byte machine and the fast path for text runs and whole ESC[ sequences.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace dw::local_screen {

inline constexpr std::uint8_t kEscape = 27;

// After ESC[, one of "<=>?" opens a private sequence; parameter and
// intermediate bytes (space to "?") go on to a final byte ("@" to "~").
constexpr bool isPrivateMarker(std::uint8_t byte) { return byte >= '<' && byte <= '?'; }
constexpr bool continuesPrivate(std::uint8_t byte) { return byte >= ' ' && byte <= '?'; }
constexpr bool endsPrivate(std::uint8_t byte) { return byte >= '@' && byte <= '~'; }

// What an SGR value does to the attribute: the bits kept, then the bits set,
// or the colours swapped. Values from 48 up share the last entry, which
// like every value without an entry of its own changes nothing.
struct SgrEffect {
    std::uint8_t keep = 0xFF;
    std::uint8_t set = 0;
    bool reverse = false;
};

inline constexpr std::array<SgrEffect, 49> kSgrEffects = [] {
    constexpr std::array<std::uint8_t, 8> kAnsiToPcColour{0, 4, 2, 6, 1, 5, 3, 7};
    std::array<SgrEffect, 49> effects{};
    effects[0] = {0, 7};
    effects[1] = {0xFF, 8};
    effects[5] = {0xFF, 128};
    effects[7].reverse = true;
    for (std::size_t colour = 0; colour < 8; ++colour) {
        effects[30 + colour] = {static_cast<std::uint8_t>(~7), kAnsiToPcColour[colour]};
        effects[40 + colour] = {static_cast<std::uint8_t>(~112),
                                static_cast<std::uint8_t>(kAnsiToPcColour[colour] * 16)};
    }
    return effects;
}();

// Every attribute after every SGR value with an entry (values from 48 up
// share the last row): applying a value is one look-up. 7 (reverse) swaps
// the colours and keeps the bright and blink bits.
inline constexpr auto kSgrResults = [] {
    std::array<std::array<std::uint8_t, 256>, kSgrEffects.size()> results{};
    for (std::size_t value = 0; value < kSgrEffects.size(); ++value) {
        const SgrEffect effect = kSgrEffects[value];
        for (int attribute = 0; attribute < 256; ++attribute) {
            const int swapped = (attribute & 136) | ((attribute & 7) * 16) | ((attribute & 112) / 16);
            const int changed = (attribute & effect.keep) | effect.set;
            results[value][static_cast<std::size_t>(attribute)] =
                static_cast<std::uint8_t>(effect.reverse ? swapped : changed);
        }
    }
    return results;
}();

constexpr std::uint8_t applySgr(std::uint8_t attribute, int value) {
    return kSgrResults[std::min(static_cast<std::size_t>(value), kSgrResults.size() - 1)][attribute];
}

}  // namespace dw::local_screen
