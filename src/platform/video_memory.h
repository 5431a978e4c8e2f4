#pragma once
// The PC text screen: 80 x 25 cells of (code page 437 character, attribute)
// and the hardware cursor. The kit writes it; the platform shows it.
#include "platform/screen_rows.h"

namespace dw {

struct VideoMemory {
    static constexpr int kColumns = ScreenRows::kColumns;
    static constexpr int kRows = ScreenRows::kRows;

    ScreenRows cells;
    int cursorRow = 1;  // 1-based, like the video BIOS cursor plus one
    int cursorColumn = 1;

    // Row and column are 1-based screen coordinates.
    Cell& at(int row, int column) { return cells.row(row)[column - 1]; }
    const Cell& at(int row, int column) const { return cells.row(row)[column - 1]; }
};

}  // namespace dw
