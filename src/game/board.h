#pragma once
// The grid of one load: what each of the 100 cells holds and, for a placed
// piece, the truck slot it came from (its picture is found by slot).
#include <array>
#include <cstdint>
#include <optional>

#include "game/grid_geometry.h"
#include "game/pieces.h"

namespace dw {

class Board {
public:
    // Board values: 0 empty, 1..120 a piece number, 121..124 the start pipe.
    static constexpr std::int16_t kEmpty = 0;
    static constexpr std::int16_t kStartBase = kTruckSize;

    // What cell 1..100 holds.
    std::int16_t at(int cell) const { return cells_[index(cell)]; }
    // The truck slot of the piece in cell 1..100; 0 for the start pipe and empty cells.
    std::int16_t CellSlot(int cell) const { return slots_[index(cell)]; }
    bool isEmpty(int cell) const { return at(cell) == kEmpty; }

    void putPiece(int cell, int pieceNumber, int slot);
    void putStart(int cell, StartKind kind);

    // The lowest-numbered empty cell; none when the grid is full.
    std::optional<int> firstEmpty() const;
    // The cell of the start pipe; none before it is placed or after the test.
    std::optional<int> startCell() const;
    void clear();

private:
    static std::size_t index(int cell) { return static_cast<std::size_t>(cell - 1); }

    std::array<std::int16_t, kCells> cells_{};
    std::array<std::int16_t, kCells> slots_{};
};

}  // namespace dw
