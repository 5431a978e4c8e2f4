#pragma once
// The cells of the PC text screen, kept as a ring of rows: a row-order
// table says where each screen row's 80 cells are stored, so a scroll of
// whole rows turns the table and moves no cell. Everything outside reads
// rows through the table; equality and indexing are by screen position,
// whatever the order in storage.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace dw {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 7;
    friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenRows {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;
    static constexpr std::size_t kCells = std::size_t{kColumns} * kRows;

    ScreenRows() {
        for (std::size_t row = 0; row < order_.size(); ++row) order_[row] = static_cast<std::uint8_t>(row);
    }

    // The 80 cells of a row, 1-based.
    Cell* row(int row) { return storage_.data() + std::size_t{order_[static_cast<std::size_t>(row - 1)]} * kColumns; }
    const Cell* row(int row) const {
        return storage_.data() + std::size_t{order_[static_cast<std::size_t>(row - 1)]} * kColumns;
    }

    // By screen position: row * 80 + column, both from 0.
    Cell& operator[](std::size_t index) { return row(static_cast<int>(index / kColumns) + 1)[index % kColumns]; }
    const Cell& operator[](std::size_t index) const {
        return row(static_cast<int>(index / kColumns) + 1)[index % kColumns];
    }
    static constexpr std::size_t size() { return kCells; }
    // Where the cells are stored, for code that only needs to name them.
    const Cell* data() const { return storage_.data(); }

    void fill(Cell cell) { storage_.fill(cell); }

    // Rows first..last (1-based) turn by lines: upwards, row first + lines
    // becomes row first and the rows that fall off the top come back at the
    // bottom, still holding what they held.
    void rotateUp(int first, int last, int lines) {
        const auto begin = order_.begin() + (first - 1);
        std::rotate(begin, begin + lines, order_.begin() + last);
    }
    void rotateDown(int first, int last, int lines) {
        const auto end = order_.begin() + last;
        std::rotate(order_.begin() + (first - 1), end - lines, end);
    }

    friend bool operator==(const ScreenRows& a, const ScreenRows& b) {
        for (int row = 1; row <= kRows; ++row)
            if (!std::equal(a.row(row), a.row(row) + kColumns, b.row(row))) return false;
        return true;
    }

private:
    std::array<Cell, kCells> storage_{};
    std::array<std::uint8_t, kRows> order_{};
};

}  // namespace dw
