#pragma once
// What the caller's moves do to the board and the truck, apart from how
// they are drawn.
#include "game/board.h"
#include "game/truck.h"

namespace dw {

enum class PlaceOutcome {
    Occupied,    // the cell holds a piece or the start pipe: nothing changed
    Placed,      // the piece is on the board and pieces are left
    GridFull,    // the piece filled the last empty cell
    TruckEmpty,  // the piece was the last one in the truck, cells are left
};

// Puts the current piece into an empty cell. A full grid wins over an
// empty truck when the last piece fills the last cell.
PlaceOutcome placeCurrentPiece(Board& board, Truck& truck, int cell);

enum class KillOutcome {
    Killed,      // the piece is gone and others are left
    TruckEmpty,  // that was the last piece
};

// Throws the current piece away for good.
KillOutcome killCurrentPiece(Truck& truck);

}  // namespace dw
