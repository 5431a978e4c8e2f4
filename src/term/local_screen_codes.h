#pragma once
// The bytes and SGR values that both readers of the local screen know: the
// byte machine and the fast path for text runs and whole ESC[ sequences.
#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

namespace dw::local_screen {

inline constexpr std::uint8_t kEscape = 27;

// The bytes below 32 that the byte machine acts on whatever the AVATAR
// switch (BS, TAB, LF, FF, CR, ESC, ^V, ^Y), one bit each; every other one
// shows its picture, as any glyph does.
inline constexpr std::uint32_t kActingControls =
    1u << 8 | 1u << 9 | 1u << 10 | 1u << 12 | 1u << 13 | 1u << 22 | 1u << 25 | 1u << 27;
constexpr bool showsAsGlyph(std::uint8_t byte) { return byte >= 32 || ((kActingControls >> byte) & 1) == 0; }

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

// The eight bytes at at as one little-endian word.
inline std::uint64_t wordAt(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// An SGR sequence as the fast path learns it: the bytes after ESC[ up to
// the first that is not a digit or ';' (nor ':'), that one included, at
// most eight, as one little-endian word; length counts them.
struct SgrKey {
    std::uint64_t bits;
    std::size_t length;
};

// The key of the eight bytes at parameters. A byte's low seven bits plus
// 116 carry into its top bit when they are 12 or more; after an XOR with
// '0', digits, ':' and ';' are 0 to 11. The eighth byte ends every key.
inline SgrKey sgrKeyAt(const std::uint8_t* parameters) {
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t bytes = wordAt(parameters);
    const std::uint64_t shifted = bytes ^ 0x3030303030303030u;
    const std::uint64_t ends = ((shifted & kLowSeven) + 0x7474747474747474u) | shifted;
    const int endBit = std::countr_zero((ends & ~kLowSeven) | (std::uint64_t{1} << 63));
    return SgrKey{bytes & (~std::uint64_t{0} >> (63 - endBit)), static_cast<std::size_t>(endBit + 1) / 8};
}

// What an SGR sequence's parameter bytes (digits and ';') do as one keep
// and one set; none where a value reverses the colours or has three digits
// or more.
constexpr std::optional<SgrEffect> composeSgr(std::string_view parameters) {
    SgrEffect whole;
    std::size_t from = 0;
    for (;;) {
        const std::size_t end = std::min(parameters.find(';', from), parameters.size());
        if (end - from > 2) return std::nullopt;
        int value = 0;
        for (std::size_t at = from; at < end; ++at) {
            if (parameters[at] < '0' || parameters[at] > '9') return std::nullopt;
            value = value * 10 + (parameters[at] - '0');
        }
        const SgrEffect effect = kSgrEffects[std::min(static_cast<std::size_t>(value), kSgrEffects.size() - 1)];
        if (effect.reverse) return std::nullopt;
        whole.keep &= effect.keep;
        whole.set = static_cast<std::uint8_t>((whole.set & effect.keep) | effect.set);
        if (end == parameters.size()) return whole;
        from = end + 1;
    }
}

// The row and column counts of a plain cursor position from its key:
// ESC[row;columnH or ESC[row;columnf, at most two values of at most two
// digits, a missing, empty or 0 one counting 1. None for any other key.
struct CursorPlace {
    int row;
    int column;
};

// Read from the key as one word, with no loop over its bytes: it comes
// once a row in redrawn screens.
[[gnu::noinline]] constexpr std::optional<CursorPlace> cursorPlaceOf(std::uint64_t key, std::size_t last) {
    constexpr std::uint64_t kLowSeven = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t kTops = ~kLowSeven;
    const auto final = static_cast<std::uint8_t>(key >> (8 * last));
    if (last > 7 || (final != 'H' && final != 'f')) return std::nullopt;
    const std::uint64_t places = (std::uint64_t{1} << (8 * last)) - 1;  // the parameter bytes
    // Each byte's top bit: set where it is ';', then where it is no digit.
    const std::uint64_t semicolons = (key ^ 0x3B3B3B3B3B3B3B3Bu) & places;
    const std::uint64_t isSemicolon = ~(((semicolons & kLowSeven) + kLowSeven) | semicolons) & kTops & places;
    const std::uint64_t digits = (key ^ 0x3030303030303030u) & places;
    const std::uint64_t noDigit = (((digits & kLowSeven) + 0x7676767676767676u) | digits) & kTops & places;
    if ((isSemicolon & (isSemicolon - 1)) != 0 || (noDigit & ~isSemicolon) != 0) return std::nullopt;
    const auto split = isSemicolon != 0 ? static_cast<std::size_t>(std::countr_zero(isSemicolon)) / 8 : last;
    const std::size_t secondLength = isSemicolon != 0 ? last - split - 1 : 0;
    if (split > 2 || secondLength > 2) return std::nullopt;
    // A field of no, one or two digits at byte from; empty counts as 0.
    const auto field = [digits](std::size_t from, std::size_t length) {
        if (length == 0) return 0;
        const auto first = static_cast<int>((digits >> (8 * from)) & 0xFF);
        const auto second = static_cast<int>((digits >> (8 * from + 8)) & 0xFF);
        return length == 1 ? first : first * 10 + second;
    };
    return CursorPlace{std::max(field(0, split), 1), std::max(field(split + 1, secondLength), 1)};
}

}  // namespace dw::local_screen
