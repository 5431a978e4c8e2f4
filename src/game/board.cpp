/*
 * Keeps two arrays in step, what each cell holds and its truck slot, without checking that a cell
 * number is within 1..100.
 */
#include "game/board.h"

namespace dw {

void Board::putPiece(int cell, int pieceNumber, int slot) {
    cells_[index(cell)] = static_cast<std::int16_t>(pieceNumber);
    slots_[index(cell)] = static_cast<std::int16_t>(slot);
}

void Board::putStart(int cell, StartKind kind) {
    cells_[index(cell)] = static_cast<std::int16_t>(kStartBase + static_cast<int>(kind));
    slots_[index(cell)] = 0;
}

std::optional<int> Board::firstEmpty() const {
    for (int cell = 1; cell <= kCells; ++cell) {
        if (isEmpty(cell)) return cell;
    }
    return std::nullopt;
}

std::optional<int> Board::startCell() const {
    for (int cell = 1; cell <= kCells; ++cell) {
        // Piece numbers stop at kStartBase, 120, so a greater value can only be a start pipe.
        if (at(cell) > kStartBase) return cell;
    }
    return std::nullopt;
}

void Board::clear() {
    cells_.fill(0);
    slots_.fill(0);
}

}  // namespace dw
