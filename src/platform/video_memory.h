#pragma once
// The PC text screen: 80 x 25 cells of (code page 437 character, attribute)
// and the hardware cursor. The kit writes it; the platform shows it.
#include <array>
#include <cstdint>

namespace dw {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 7;
    friend bool operator==(const Cell&, const Cell&) = default;
};

struct VideoMemory {
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    std::array<Cell, kColumns * kRows> cells{};
    int cursorRow = 1;  // 1-based, like the video BIOS cursor plus one
    int cursorColumn = 1;

    // Row and column are 1-based screen coordinates.
    Cell& at(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))]; }
    const Cell& at(int row, int column) const {
        return cells[static_cast<std::size_t>((row - 1) * kColumns + (column - 1))];
    }
};

}  // namespace dw
