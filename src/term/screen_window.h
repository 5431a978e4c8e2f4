#pragma once
// The window of the PC text screen that the local screen paints in, and what
// it does to the cells inside it: writes, clears, fills, scrolls, and the
// shifts of a row's rest. It keeps no cursor; positions come from the caller.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/video_memory.h"

namespace dw {

// A rectangle of screen cells, 1-based and inclusive; empty when a corner
// lies before the other.
struct ScreenArea {
    int top;
    int left;
    int bottom;
    int right;

    std::size_t cellCount() const {
        if (top > bottom || left > right) return 0;
        return static_cast<std::size_t>(bottom - top + 1) * static_cast<std::size_t>(right - left + 1);
    }
    friend bool operator==(const ScreenArea&, const ScreenArea&) = default;
};

enum class ScrollDirection : std::uint8_t { Up, Down };

// Every operation that changes cells returns how many it touched, which is
// what a pattern repeat's cell budget is charged.
class ScreenWindow {
public:
    explicit ScreenWindow(VideoMemory& video) : video_(video) {}

    // Columns 1..80, rows 1..screenRows (moved into 1..25).
    void init(int screenRows) {
        area_ = ScreenArea{1, 1, std::clamp(screenRows, 1, VideoMemory::kRows), VideoMemory::kColumns};
    }

    int top() const { return area_.top; }
    int left() const { return area_.left; }
    int bottom() const { return area_.bottom; }
    int right() const { return area_.right; }
    const ScreenArea& area() const { return area_; }

    int clampRow(int row) const { return std::clamp(row, area_.top, area_.bottom); }
    int clampColumn(int column) const { return std::clamp(column, area_.left, area_.right); }
    // Each corner moved into the window.
    ScreenArea clip(ScreenArea area) const {
        return ScreenArea{clampRow(area.top), clampColumn(area.left), clampRow(area.bottom), clampColumn(area.right)};
    }

    Cell* rowStart(int row) { return &video_.at(row, 1); }
    void put(int row, int column, Cell cell) { video_.at(row, column) = cell; }

    std::size_t fill(ScreenArea area, std::uint8_t character, std::uint8_t attribute);
    std::size_t clear(std::uint8_t attribute) { return fill(area_, ' ', attribute); }
    std::size_t clearToEndOfLine(int row, int column, std::uint8_t attribute) {
        return fill(ScreenArea{row, column, row, area_.right}, ' ', attribute);
    }
    std::size_t scroll(ScreenArea area, int lines, ScrollDirection direction, std::uint8_t attribute);
    // The cells from the column to the window's right edge move one right;
    // the last one is lost.
    std::size_t shiftRight(int row, int column);
    // The cells right of the column move one left over it; the edge cell blanks.
    std::size_t shiftLeft(int row, int column, std::uint8_t attribute);

private:
    VideoMemory& video_;
    ScreenArea area_{1, 1, VideoMemory::kRows, VideoMemory::kColumns};
};

}  // namespace dw
