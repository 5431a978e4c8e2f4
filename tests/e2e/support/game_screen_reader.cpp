/*
 * Works out the state of a game from the rendered screen alone, comparing characters and colours
 * at fixed positions. Grid cells turn into screen positions through topRow and leftColumn, while
 * the NOW box and the score have constants of their own. A picture that does not match gives
 * nullopt or false, not an exception.
 */
#include "support/game_screen_reader.h"

#include <stdexcept>
#include <string>

namespace dw::e2e {

namespace {

constexpr int kGridSize = 10;
constexpr std::uint8_t kPlacedAttribute = 0x3F;  // white on cyan
constexpr int kNowColumn = 21;
constexpr int kNowTopRow = 8;
constexpr int kLoadScoreRow = 18;
constexpr int kLoadScoreColumn = 15;

// Each cell is 5 characters by 2 lines; A0's top left is row 2, column 28.
int topRow(const GridCell& cell) { return 2 * (cell.row + 1); }
// For example cell {5, 1}, typed as "f1", has its top left at row 12, column 33.
int leftColumn(const GridCell& cell) { return 23 + 5 * (cell.column + 1); }

}  // namespace

std::optional<StartPipe> findStartPipe(const VtermScreen& screen) {
    for (int row = 0; row < kGridSize; ++row) {
        for (int column = 0; column < kGridSize; ++column) {
            const GridCell cell{row, column};
            // Either of the first two characters in the placed colours is enough; a cell is passed
            // over only when both differ.
            if (screen.cell(topRow(cell), leftColumn(cell)).attribute != kPlacedAttribute &&
                screen.cell(topRow(cell), leftColumn(cell) + 1).attribute != kPlacedAttribute) {
                continue;
            }
            // The first coloured cell decides: if its picture is none of the four below, the
            // search ends with nullopt.
            const std::string top = screen.text(topRow(cell), leftColumn(cell), 5);
            const std::string bottom = screen.text(topRow(cell) + 1, leftColumn(cell), 5);
            // The tee is the pipe's closed end; the fluid leaves the other way.
            if (top == "╠▄▄▄▄") return StartPipe{cell, {row, column + 1}};
            // The tee on the right means the fluid leaves to the left, so cell {5, 1} gives the
            // outlet {5, 0}.
            if (top == "▄▄▄▄╣") return StartPipe{cell, {row, column - 1}};
            if (bottom == "═╧╧╧═") return StartPipe{cell, {row - 1, column}};
            if (top == "═╦╦╦═") return StartPipe{cell, {row + 1, column}};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool nowPieceIsCross(const VtermScreen& screen) {
    return screen.text(kNowTopRow, kNowColumn, 5) == "▄███▄" && screen.text(kNowTopRow + 1, kNowColumn, 5) == "▀███▀";
}

std::optional<int> shownLoadScore(const VtermScreen& screen) {
    const std::string text = screen.text(kLoadScoreRow, kLoadScoreColumn, 12);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    // When no space follows the number, find gives npos and the count is still larger than what is
    // left, so substr takes the rest.
    const std::string number = text.substr(first, text.find(' ', first) - first);
    try {
        std::size_t used = 0;
        // stoi stops quietly at the first non-digit, so "12x" would give 12; comparing used with
        // the length rejects it. Its exceptions for no number and for overflow are both
        // logic_errors, caught below.
        const int value = std::stoi(number, &used);
        if (used != number.size()) return std::nullopt;
        return value;
    } catch (const std::logic_error&) {
        return std::nullopt;
    }
}

}  // namespace dw::e2e
