#include "term/screen_window.h"

#include <cstring>

namespace dw {

namespace {

// Cells from first on, count of them, each cell: four cells to a word
// store, so a row of 80 is twenty stores whatever the compiler makes of it.
void fillRun(Cell* first, int count, Cell cell) {
    const Cell four[4] = {cell, cell, cell, cell};
    std::uint64_t word;
    std::memcpy(&word, four, sizeof word);
    int i = 0;
    for (; i + 4 <= count; i += 4) std::memcpy(static_cast<void*>(first + i), &word, sizeof word);
    for (; i < count; ++i) first[i] = cell;
}

}  // namespace

std::size_t ScreenWindow::fill(ScreenArea area, std::uint8_t character, std::uint8_t attribute) {
    const std::size_t cells = area.cellCount();
    if (cells == 0) return 0;
    const int width = area.right - area.left + 1;
    for (int row = area.top; row <= area.bottom; ++row)
        fillRun(&video_.at(row, area.left), width, Cell{character, attribute});
    return cells;
}

// Moves the lines of an area like the video BIOS scroll services; a count of
// 0, or one of at least the area's height, blanks the whole area. Rows of
// the screen's whole width are not moved: the ring of rows turns instead,
// and only the rows that come in are blanked.
std::size_t ScreenWindow::scroll(ScreenArea area, int lines, ScrollDirection direction, std::uint8_t attribute) {
    const std::size_t cells = area.cellCount();
    if (cells == 0) return 0;
    const int height = area.bottom - area.top + 1;
    const int columns = area.right - area.left + 1;
    const auto width = static_cast<std::size_t>(columns);
    if (lines <= 0 || lines >= height) lines = height;
    const bool wholeRows = columns == VideoMemory::kColumns;
    if (direction == ScrollDirection::Up) {
        if (wholeRows) {
            video_.cells.rotateUp(area.top, area.bottom, lines);
        } else {
            for (int row = area.top; row + lines <= area.bottom; ++row)
                std::copy_n(&video_.at(row + lines, area.left), width, &video_.at(row, area.left));
        }
        fill(ScreenArea{area.bottom - lines + 1, area.left, area.bottom, area.right}, ' ', attribute);
    } else {
        if (wholeRows) {
            video_.cells.rotateDown(area.top, area.bottom, lines);
        } else {
            for (int row = area.bottom; row - lines >= area.top; --row)
                std::copy_n(&video_.at(row - lines, area.left), width, &video_.at(row, area.left));
        }
        fill(ScreenArea{area.top, area.left, area.top + lines - 1, area.right}, ' ', attribute);
    }
    return cells;
}

std::size_t ScreenWindow::shiftRight(int row, int column) {
    Cell* cells = rowStart(row);
    std::copy_backward(cells + column - 1, cells + area_.right - 1, cells + area_.right);
    const int moved = area_.right - column + 1;
    return static_cast<std::size_t>(moved);
}

std::size_t ScreenWindow::shiftLeft(int row, int column, std::uint8_t attribute) {
    Cell* cells = rowStart(row);
    std::copy(cells + column, cells + area_.right, cells + column - 1);
    cells[area_.right - 1] = Cell{' ', attribute};
    const int moved = area_.right - column + 1;
    return static_cast<std::size_t>(moved);
}

}  // namespace dw
