#include "term/screen_window.h"

namespace dw {

std::size_t ScreenWindow::fill(ScreenArea area, Cell cell) {
    const std::size_t cells = area.cellCount();
    if (cells == 0) return 0;
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    for (int row = area.top; row <= area.bottom; ++row) std::fill_n(&video_.at(row, area.left), width, cell);
    return cells;
}

// Moves the lines of an area like the video BIOS scroll services; a count of
// 0, or one of at least the area's height, blanks the whole area.
std::size_t ScreenWindow::scroll(ScreenArea area, int lines, ScrollDirection direction, std::uint8_t attribute) {
    const std::size_t cells = area.cellCount();
    if (cells == 0) return 0;
    const int height = area.bottom - area.top + 1;
    const auto width = static_cast<std::size_t>(area.right - area.left + 1);
    if (lines <= 0 || lines >= height) lines = height;
    const Cell blank{' ', attribute};
    if (direction == ScrollDirection::Up) {
        for (int row = area.top; row + lines <= area.bottom; ++row)
            std::copy_n(&video_.at(row + lines, area.left), width, &video_.at(row, area.left));
        for (int row = area.bottom - lines + 1; row <= area.bottom; ++row)
            std::fill_n(&video_.at(row, area.left), width, blank);
    } else {
        for (int row = area.bottom; row - lines >= area.top; --row)
            std::copy_n(&video_.at(row - lines, area.left), width, &video_.at(row, area.left));
        for (int row = area.top; row < area.top + lines; ++row) std::fill_n(&video_.at(row, area.left), width, blank);
    }
    return cells;
}

std::size_t ScreenWindow::shiftRight(int row, int column) {
    Cell* cells = rowStart(row);
    std::copy_backward(cells + column - 1, cells + area_.right - 1, cells + area_.right);
    return static_cast<std::size_t>(area_.right - column + 1);
}

std::size_t ScreenWindow::shiftLeft(int row, int column, std::uint8_t attribute) {
    Cell* cells = rowStart(row);
    std::copy(cells + column, cells + area_.right, cells + column - 1);
    cells[area_.right - 1] = Cell{' ', attribute};
    return static_cast<std::size_t>(area_.right - column + 1);
}

}  // namespace dw
