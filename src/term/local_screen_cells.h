#pragma once
// The eight-cell step both fast readers of the local screen paint with: a
// run of up to eight glyphs stored beside their attribute in one go, the
// cells after the run kept.
#include <array>
#include <cstddef>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/video_memory.h"

namespace dw::local_screen {

static_assert(sizeof(Cell) == 2, "a cell is its character byte, then its attribute byte");

// A byte in every byte of a word: an attribute times this is eight of it.
inline constexpr std::uint64_t kEveryByte = 0x0101010101010101u;

#if defined(__SSE2__)
// For a run of 0 to 8 cells, the bytes of the eight cells from the run's
// end on: those keep what they held.
inline constexpr auto kKeptAfterRun = [] {
    std::array<std::array<std::uint8_t, 16>, 9> kept{};
    for (std::size_t run = 0; run <= 8; ++run)
        for (std::size_t byte = 0; byte < 16; ++byte) kept[run][byte] = byte / 2 >= run ? 0xFF : 0;
    return kept;
}();

// The run's characters (the low bytes of glyphs, little-endian), each
// beside the attribute given in every byte of attributes, over the eight
// cells: one unpack, one look-up and three logical steps. The cells after
// the run keep what the eight at held hold, which may be the cells
// themselves or a copy of them.
inline void mergeEight(Cell* cells, const Cell* held, std::uint64_t glyphs, std::uint64_t attributes, std::size_t run) {
    const __m128i fresh = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(glyphs)),
                                            _mm_cvtsi64_si128(static_cast<long long>(attributes)));
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeptAfterRun[run].data()));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(held));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells),
                     _mm_or_si128(_mm_and_si128(kept, old), _mm_andnot_si128(kept, fresh)));
}

// The eight glyphs beside the attribute in every byte of attributes, over
// the eight cells whatever they held; putBack then mends the cells after
// the run before anything shows them.
inline void storeEight(Cell* cells, std::uint64_t glyphs, std::uint64_t attributes) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells),
                     _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(glyphs)),
                                       _mm_cvtsi64_si128(static_cast<long long>(attributes))));
}

// The eight cells at cells, of which the first fresh keep what they hold and
// the rest get back what held holds.
inline void putBack(Cell* cells, const Cell* held, std::size_t fresh) {
    const __m128i kept = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeptAfterRun[fresh].data()));
    const __m128i now = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cells));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(held));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cells),
                     _mm_or_si128(_mm_and_si128(kept, old), _mm_andnot_si128(kept, now)));
}
#else
// Elsewhere, cell by cell: the run is known, and the cells after it stay.
inline void mergeEight(Cell* cells, const Cell*, std::uint64_t glyphs, std::uint64_t attributes, std::size_t run) {
    for (std::size_t i = 0; i < run; ++i)
        cells[i] = Cell{static_cast<std::uint8_t>(glyphs >> (8 * i)), static_cast<std::uint8_t>(attributes)};
}
#endif

}  // namespace dw::local_screen
