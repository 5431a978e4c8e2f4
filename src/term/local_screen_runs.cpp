// LocalScreen's fast path: runs of text and whole ESC[ sequences read with
// the cursor and attribute in locals. A cell is stored as bytes, which may
// alias anything, so members would be read again after every store; locals
// stay in registers. SGR sequences it has read whole once are applied in
// one step, and runs of them with short text between go to
// local_screen_coloured.cpp. Whatever this path does not know it leaves to
// the byte machine in local_screen.cpp, with the same result.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "term/local_screen.h"
#include "term/local_screen_cells.h"
#include "term/local_screen_codes.h"

namespace dw {

namespace {

using local_screen::kEscape;
using local_screen::kEveryByte;
using local_screen::mergeEight;

// Paints the text bytes (32 and up) that begin the eight at text into the
// cells and says how many there were; the cells after them keep what they
// held. The eight are read as one little-endian word.
int paintUpToEight(Cell* cells, const std::uint8_t* text, std::uint8_t attribute) {
    const std::uint64_t bytes = local_screen::wordAt(text);
    // A byte below 32 borrows and has its top bit clear; the lowest one found
    // is exact. None found: countr_zero gives 64, a run of all eight.
    const std::uint64_t controls = (bytes - 0x2020202020202020u) & ~bytes & 0x8080808080808080u;
    const int run = std::countr_zero(controls) / 8;
    mergeEight(cells, cells, bytes, attribute * kEveryByte, static_cast<std::size_t>(run));
    return run;
}

// One parameter of an ESC[ at at: its value, and where its digits end.
// One or two digits, the common case, are read without a branch on their
// number; more, or a chunk's end close by, digit by digit. Incomplete when
// the digits run into the chunk's end or past 199 (where the byte machine
// ends the sequence on the next digit).
struct CsiNumber {
    int value;
    std::size_t end;
    bool complete;
};

bool escapeBracketAt(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    return at + 1 < size && bytes[at] == kEscape && bytes[at + 1] == '[';
}

CsiNumber readCsiNumber(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    if (at + 3 <= size) {
        const auto first = static_cast<unsigned>(bytes[at] - '0');
        const auto second = static_cast<unsigned>(bytes[at + 1] - '0');
        const auto third = static_cast<unsigned>(bytes[at + 2] - '0');
        // Bitwise, not logical: one branch, not three that guess.
        if ((first <= 9) & ((second > 9) | (third > 9))) {
            // A second digit adds first * 9 + second; the mask keeps the
            // compiler from turning the choice back into a branch.
            const unsigned two = second <= 9 ? 1 : 0;
            const unsigned value = first + ((first * 9 + second) & (0u - two));
            return CsiNumber{static_cast<int>(value), at + 1 + two, true};
        }
    }
    int value = 0;
    for (; at < size; ++at) {
        const auto digit = static_cast<unsigned>(bytes[at] - '0');
        if (digit > 9) return CsiNumber{value, at, true};
        if (value >= 199) break;
        value = value * 10 + static_cast<int>(digit);
    }
    return CsiNumber{value, at, false};
}

}  // namespace

void LocalScreen::show(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t at = 0;
    while (at < size) {
        if (state_ != ParseState::Normal) {
            interpretByte(bytes[at++]);
        } else if (!insertMode_ &&
                   (bytes[at] >= 32 || (bytes[at] == kEscape && at + 1 < size && bytes[at + 1] == '['))) {
            at = fastRun(bytes, at, size);
        } else {
            ordinaryByte(bytes[at++]);
        }
    }
    video_.cursorRow = cursorRow_;
    video_.cursorColumn = cursorColumn_;
}

// Text and whole ESC[ sequences, as far as they go; returns where the byte
// machine takes over (a control byte, a cut or unknown sequence).
std::size_t LocalScreen::fastRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    Pen pen = penFromMembers();
    for (;;) {
        // Called whether or not text comes first: runs of no byte are as
        // common as runs of one, and a branch between them is a guess.
        at = paintText(pen, bytes, at, size);
        if (!escapeBracketAt(bytes, at, size)) {
            // CR and LF end most lines of art: taken here, the run goes on.
            // So are the pictures of control codes that art shows.
            if (at == size) break;
            const std::uint8_t byte = bytes[at];
            if (byte == '\r') {
                pen.column = window_.left();
            } else if (byte == '\n') {
                penToMembers(pen);
                newLine();
                pen = penFromMembers();
            } else if (local_screen::showsAsGlyph(byte)) {
                pen.rowCells[pen.column - 1] = Cell{byte, pen.attribute};
                if (++pen.column > window_.right()) wrap(pen);
            } else {
                break;
            }
            ++at;
            continue;
        }
#if defined(__SSE2__)
        if constexpr (std::endian::native == std::endian::little) {
            if (at + kColouredRunsReach <= size) {
                at = colouredRuns(pen, bytes, at, size);
                // A run it left is painted above, a control byte ends there.
                if (!escapeBracketAt(bytes, at, size)) continue;
            }
        }
#endif
        if (at + 10 <= size) {
            const local_screen::SgrKey key = local_screen::sgrKeyAt(bytes + at + 2);
            const LearntSgr& learnt = learntSgr_[learntSlot(key.bits)];
            if (learnt.key == key.bits) {
                pen.attribute = static_cast<std::uint8_t>((pen.attribute & learnt.keep) | learnt.set);
                at += 2 + key.length;
                continue;
            }
        }
        const CsiEnd end = readCsi(pen, bytes, at + 2, size);
        at = end.at;
        if (!end.done) return at;
    }
    penToMembers(pen);
    return at;
}

LocalScreen::Pen LocalScreen::penFromMembers() {
    return Pen{cursorRow_, cursorColumn_, attribute_, window_.rowStart(cursorRow_)};
}

void LocalScreen::penToMembers(const Pen& pen) {
    cursorRow_ = pen.row;
    cursorColumn_ = pen.column;
    attribute_ = pen.attribute;
}

// A run of bytes of 32 and up, painted a row at a time: eight cells at a
// step where they fit in the row and the chunk, one at a time at the ends.
[[gnu::always_inline]] inline std::size_t LocalScreen::paintText(Pen& pen, const std::uint8_t* bytes, std::size_t at,
                                                                 std::size_t size) {
    const int right = window_.right();
    if constexpr (std::endian::native == std::endian::little) {
        while (pen.column + 7 <= right && at + 8 <= size) {
            const int run = paintUpToEight(pen.rowCells + (pen.column - 1), bytes + at, pen.attribute);
            at += static_cast<std::size_t>(run);
            pen.column += run;
            if (run < 8) return at;
        }
        if (pen.column > right) {
            wrap(pen);
            return at;
        }
    }
    Cell* cell = pen.rowCells + (pen.column - 1);
    const std::size_t end = std::min(size, at + static_cast<std::size_t>(right - pen.column + 1));
    const std::size_t from = at;
    while (at < end && bytes[at] >= 32) *cell++ = Cell{bytes[at++], pen.attribute};
    pen.column += static_cast<int>(at - from);
    if (pen.column > right) wrap(pen);
    return at;
}

// Past the window's right edge: to the left edge of a new line.
void LocalScreen::wrap(Pen& pen) {
    penToMembers(pen);
    cursorColumn_ = window_.left();
    newLine();
    pen = penFromMembers();
}

// ESC [ with its parameters and final byte, at the byte after the "[". SGR
// values are applied to a copy of the attribute as they are read, which an
// "m" keeps; "H" and "f" move the pen; the other commands run on the members.
// Anything else, or a sequence cut by the chunk's end, goes to the byte
// machine as far as it got, and the byte that stopped here goes through it.
[[gnu::always_inline]] inline LocalScreen::CsiEnd LocalScreen::readCsi(Pen& pen, const std::uint8_t* bytes,
                                                                       std::size_t at, std::size_t size) {
    if (at < size && local_screen::isPrivateMarker(bytes[at])) {
        penToMembers(pen);
        return CsiEnd{privateRun(bytes, at + 1, size), false};
    }
    const std::size_t start = at;
    std::array<int, kCsiStored> params;
    int count = 0;
    int value = 0;
    std::uint8_t rendition = pen.attribute;
    for (;;) {
        const CsiNumber number = readCsiNumber(bytes, at, size);
        at = number.end;
        value = number.value;
        if (!number.complete) break;
        const std::uint8_t byte = bytes[at];
        if (count < kCsiStored) {
            params[static_cast<std::size_t>(count)] = value;
            rendition = local_screen::applySgr(rendition, value);
        }
        if (byte == ';') {
            count = std::min(count + 1, kCsiStored);
            value = 0;
            ++at;
            continue;
        }
        const CsiParameters parameters{params.data(), std::min(count + 1, kCsiStored)};
        if (byte == 'm') {
            pen.attribute = rendition;
            if (start + 8 <= size) learnSgr(bytes + start, at - start);
            return CsiEnd{at + 1, true};
        }
        penToMembers(pen);
        const bool known = runCsiCommand(byte, parameters);
        if (known) pen = penFromMembers();
        if (known) return CsiEnd{at + 1, true};
        break;
    }
    penToMembers(pen);
    beginCsi();
    std::copy_n(params.begin(), count, csiParams_.begin());
    csiCount_ = count;
    csiValue_ = value;
    csiStarted_ = at > start;
    return CsiEnd{at, false};
}

// The rest of a private sequence, ESC[? and the like: other terminals'
// modes, which mean nothing on this screen and leave no trace.
std::size_t LocalScreen::privateRun(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
    for (; at < size; ++at) {
        if (local_screen::continuesPrivate(bytes[at])) continue;
        return local_screen::endsPrivate(bytes[at]) ? at + 1 : at;
    }
    state_ = ParseState::CsiPrivate;
    return at;
}

}  // namespace dw
