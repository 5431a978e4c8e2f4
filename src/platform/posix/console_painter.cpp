#include "platform/posix/console_painter.h"

#include <algorithm>
#include <cstring>

#include "platform/cp437.h"

namespace dw {

namespace {

// ANSI colour number of each PC colour (the PC has blue and red swapped).
constexpr std::array<int, 8> kAnsiColour{0, 4, 2, 6, 1, 5, 3, 7};

int foregroundCode(std::uint8_t attribute) {
    int colour = attribute & 0x0F;
    return (colour >= 8 ? 90 : 30) + kAnsiColour[static_cast<std::size_t>(colour & 7)];
}

int backgroundCode(std::uint8_t attribute) { return 40 + kAnsiColour[static_cast<std::size_t>((attribute >> 4) & 7)]; }

bool blinks(std::uint8_t attribute) { return (attribute & 0x80) != 0; }

static_assert(sizeof(Cell) == 2, "a row of cells is compared as bytes");

bool sameRow(const Cell* a, const Cell* b) { return std::memcmp(a, b, VideoMemory::kColumns * sizeof(Cell)) == 0; }

}  // namespace

// Walks the cells in screen order, sending each changed one after a
// cursor move and colours only where the terminal is not already right.
void ConsolePainter::paint(const VideoMemory& screen, std::string& out) {
    if (!valid_) {
        out += "\x1b[0m\x1b[2J\x1b[H";
        attribute_.reset();
        row_ = 1;
        column_ = 1;
    }
    for (int row = 1; row <= VideoMemory::kRows; ++row) {
        // A row compare is one memcmp; most presents change a row or two.
        if (valid_ &&
            sameRow(&screen.at(row, 1), &painted_[static_cast<std::size_t>(row - 1) * VideoMemory::kColumns])) {
            continue;
        }
        for (int column = 1; column <= VideoMemory::kColumns; ++column) {
            const Cell& cell = screen.at(row, column);
            Cell& shown = painted_[static_cast<std::size_t>(row - 1) * VideoMemory::kColumns +
                                   static_cast<std::size_t>(column - 1)];
            if (valid_ && shown == cell) continue;
            moveTo(row, column, out);
            setAttribute(cell.attribute, out);
            appendUtf8(out, cp437ToUnicode(cell.character));
            shown = cell;
            // After the last column the terminal waits to wrap; only a
            // cursor move makes its position certain again.
            if (column < VideoMemory::kColumns) {
                column_ = column + 1;
            } else {
                row_ = 0;
            }
        }
    }
    valid_ = true;
    everPainted_ = true;
    moveTo(std::clamp(screen.cursorRow, 1, VideoMemory::kRows),
           std::clamp(screen.cursorColumn, 1, VideoMemory::kColumns), out);
}

std::string ConsolePainter::finish() const {
    if (!everPainted_) return {};
    return "\x1b[0m\x1b[?25h\x1b[" + std::to_string(row_ == 0 ? VideoMemory::kRows : row_) + ";1H\r\n";
}

// Sends a cursor position unless the terminal's cursor is there already.
void ConsolePainter::moveTo(int row, int column, std::string& out) {
    if (row == row_ && column == column_) return;
    out += "\x1b[" + std::to_string(row) + ';' + std::to_string(column) + 'H';
    row_ = row;
    column_ = column;
}

// Sends the SGR parameters that differ between the terminal's colours and
// attribute; all of them, after a reset, when the terminal's are unknown.
void ConsolePainter::setAttribute(std::uint8_t attribute, std::string& out) {
    if (attribute_ == attribute) return;
    std::string parameters;
    auto add = [&parameters](int code) {
        if (!parameters.empty()) parameters += ';';
        parameters += std::to_string(code);
    };
    if (!attribute_) {
        add(0);
        add(foregroundCode(attribute));
        add(backgroundCode(attribute));
        if (blinks(attribute)) add(5);
    } else {
        if (foregroundCode(*attribute_) != foregroundCode(attribute)) add(foregroundCode(attribute));
        if (backgroundCode(*attribute_) != backgroundCode(attribute)) add(backgroundCode(attribute));
        if (blinks(*attribute_) != blinks(attribute)) add(blinks(attribute) ? 5 : 25);
    }
    out += "\x1b[" + parameters + 'm';
    attribute_ = attribute;
}

}  // namespace dw
