// LocalScreen's fastest path: learnt SGR sequences, each with the short
// text run after it, read from bit marks of the bytes (SSE2); and the
// learning of the sequences, which the rest of the fast path in
// local_screen_runs.cpp does as it reads them.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string_view>

#include "term/local_screen.h"
#include "term/local_screen_cells.h"
#include "term/local_screen_codes.h"

namespace dw {

namespace {

using local_screen::kEscape;
using local_screen::kEveryByte;

#if defined(__SSE2__)
// The bytes of a key up to its final byte's place.
constexpr auto kKeyMasks = [] {
    std::array<std::uint64_t, 8> masks{};
    for (std::size_t last = 0; last < masks.size(); ++last) masks[last] = ~std::uint64_t{0} >> (56 - 8 * last);
    return masks;
}();

// Bytes as bits, one for each byte of a stretch: those below 32, and those
// that are no SGR parameter byte (digits, ':' and ';', as
// local_screen::sgrKeyAt reads them).
struct ByteMarks {
    std::uint64_t controls = 0;
    std::uint64_t others = 0;
};

ByteMarks marksOfSixteen(const std::uint8_t* at) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i zero = _mm_setzero_si128();
    const __m128i controls = _mm_cmpeq_epi8(_mm_subs_epu8(bytes, _mm_set1_epi8(31)), zero);
    const __m128i fromZero = _mm_sub_epi8(bytes, _mm_set1_epi8('0'));
    const __m128i parameters = _mm_cmpeq_epi8(_mm_subs_epu8(fromZero, _mm_set1_epi8(11)), zero);
    return ByteMarks{static_cast<std::uint16_t>(_mm_movemask_epi8(controls)),
                     static_cast<std::uint16_t>(~_mm_movemask_epi8(parameters))};
}

// The marks of the 64 bytes from base, which moves on 32 bytes at a time.
struct MarkWindow {
    static constexpr int kSize = 64;
    static constexpr int kStep = 32;

    const std::uint8_t* base;
    ByteMarks marks;

    explicit MarkWindow(const std::uint8_t* from) : base(from) {
        for (int at = 0; at < kSize; at += 16) take(at);
    }
    void slide() {
        base += kStep;
        marks.controls >>= kStep;
        marks.others >>= kStep;
        for (int at = kSize - kStep; at < kSize; at += 16) take(at);
    }
    void take(int at) {
        const ByteMarks sixteen = marksOfSixteen(base + at);
        marks.controls |= sixteen.controls << at;
        marks.others |= sixteen.others << at;
    }
};
#endif

}  // namespace

// An SGR sequence just read whole, its parameter bytes at parameters and
// its "m" after them, kept under its key where one keep and one set do
// what it does.
void LocalScreen::learnSgr(const std::uint8_t* parameters, std::size_t length) {
    const local_screen::SgrKey key = local_screen::sgrKeyAt(parameters);
    if (key.length != length + 1) return;
    const auto effect = local_screen::composeSgr(std::string_view(reinterpret_cast<const char*>(parameters), length));
    if (effect)
        learntSgr_[learntSlot(key.bits)] = LearntSgr{key.bits, effect->keep * kEveryByte, effect->set * kEveryByte};
}

#if defined(__SSE2__)
// From the ESC at at, learnt SGR sequences and plain cursor positions, each
// with the run of glyphs after it up to the next control byte: the common
// shape of door streams. Every place comes from the marks of the bytes, so
// one sequence's end does not wait for the load of the one before. Stops at
// a sequence of any other kind, untouched, or after one whose run is longer
// than eight or does not fit before the window's right edge with room for
// eight. Returns where it stopped: at a control byte or that run.
std::size_t LocalScreen::colouredRuns(Pen& pen, const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    static_assert(MarkWindow::kSize == kColouredRunsReach);
    constexpr std::uint64_t kTop = std::uint64_t{1} << 63;  // so that every count finds a bit
    // Locals, which the stores into the cells do not make the compiler
    // read again: the attribute in every byte, the pen's cell in its row.
    std::uint64_t attributes = pen.attribute * kEveryByte;
    auto cell = static_cast<std::size_t>(pen.column - 1);
    const auto right = static_cast<std::size_t>(window_.right());
    Cell* cells = pen.rowCells;
    const std::uint8_t* const lastBase = bytes + size - MarkWindow::kSize;
    MarkWindow window(bytes + at);
    std::size_t escape = 0;
    // The control bytes from the sequence's ESC on. Each next ESC is the
    // lowest of them once the one before is cleared: the steps from one
    // sequence to the next wait for one AND, not for a count of the one
    // before.
    std::uint64_t pending = window.marks.controls;
    // The pen's row as it was: the cells from the pen on still hold it.
    // Each run is stored eight cells at a step whatever its length, up to
    // stored; the next run overwrites the cells after it, and a move or the
    // way out puts them back from this copy. No step reads the cells, so
    // none waits for the store before it.
    std::array<Cell, VideoMemory::kColumns> held;
    std::copy_n(cells, held.size(), held.begin());
    std::size_t stored = cell;
    const auto putBack = [&] {
        if (stored > cell) local_screen::putBack(cells + stored - 8, held.data() + stored - 8, cell + 8 - stored);
    };
    for (;;) {
        // A sequence and its run take at most 20 bytes, inside the window.
        if (escape > MarkWindow::kSize - 24) {
            if (window.base + MarkWindow::kStep > lastBase) break;
            window.slide();
            escape -= MarkWindow::kStep;
            pending = (pending >> MarkWindow::kStep) | (window.marks.controls & ~std::uint64_t{0} << MarkWindow::kStep);
        }
        const std::uint8_t* const here = window.base + escape;
        std::uint16_t lead;
        std::memcpy(&lead, here, sizeof lead);
        if (lead != (kEscape | '[' << 8)) break;
        const std::size_t last =  // the final byte's place in the key
            static_cast<std::size_t>(std::countr_zero((window.marks.others | kTop) >> (escape + 2)));
        if (last > 7) break;
        const std::uint64_t key = local_screen::wordAt(here + 2) & kKeyMasks[last];
        const LearntSgr& learnt = learntSgr_[learntSlot(key)];
        if (learnt.key == key) [[likely]] {
            attributes = (attributes & learnt.keep) | learnt.set;
        } else {
            const auto place = local_screen::cursorPlaceOf(key, last);
            if (!place) break;
            putBack();
            pen.row = window_.clampRow(place->row + window_.top() - 1);
            cell = static_cast<std::size_t>(window_.clampColumn(place->column + window_.left() - 1) - 1);
            cells = window_.rowStart(pen.row);
            std::copy_n(cells, held.size(), held.begin());
            stored = cell;
        }
        const std::size_t text = escape + 3 + last;
        pending &= pending - 1;
        // The first control byte after the ESC ends the run: the sequence
        // holds none, or it would not have been known.
        const auto next = static_cast<std::size_t>(std::countr_zero(pending | kTop));
        const std::size_t run = next - text;
        // Most runs take one step: eight cells from the pen, inside the
        // row with the pen after them, and inside the window (the sequence
        // began 40 bytes or less into it).
        if ((run <= 8) & (cell + 9 <= right)) {
            local_screen::storeEight(cells + cell, local_screen::wordAt(window.base + text), attributes);
            stored = cell + 8;
            cell += run;
            escape = next;
            continue;
        }
        // The run's eight-cell steps inside the row and the window, and the
        // pen inside the row after it: one that wraps, or whose end the
        // marks do not show, is the byte machine's.
        const std::size_t span = std::max<std::size_t>(8, (run + 7) & ~std::size_t{7});
        if ((cell + span + 1 > right) | (text + span > MarkWindow::kSize)) {
            escape = text;
            break;
        }
        std::size_t done = 0;
        do {
            local_screen::storeEight(cells + cell + done, local_screen::wordAt(window.base + text + done), attributes);
            done += 8;
        } while (done < run);
        stored = cell + done;
        cell += run;
        escape = text + run;
    }
    putBack();
    pen.column = static_cast<int>(cell) + 1;
    pen.attribute = static_cast<std::uint8_t>(attributes);
    pen.rowCells = cells;
    return static_cast<std::size_t>(window.base + escape - bytes);
}
#endif

}  // namespace dw
