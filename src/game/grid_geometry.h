#pragma once
// Where the cells of the 10 x 10 grid are: their numbers 1..100 in
// row-major order and their places on the 80 x 25 screen.
namespace dw {

inline constexpr int kGridSize = 10;
inline constexpr int kCells = kGridSize * kGridSize;

// Cell of a row index (0 for A .. 9 for J) and a column number (1 for
// digit 0 .. 10 for digit 9): A0 is 1, J9 is 100.
constexpr int cellNumber(int rowIndex, int columnNumber) { return rowIndex * kGridSize + columnNumber; }

// The 1-based grid row and column of a cell.
constexpr int gridRow(int cell) { return cell < 11 ? 1 : (cell - 1) / kGridSize + 1; }
constexpr int gridColumn(int cell) {
    while (cell > kGridSize) cell -= kGridSize;
    return cell;
}

// Screen row of the top line of grid row 1..10, and screen column of the
// left edge of grid column 1..10: every cell is 5 characters by 2 lines.
constexpr int RowTop(int row) { return 2 * row; }
constexpr int ColumnLeft(int column) { return 23 + 5 * column; }

}  // namespace dw
