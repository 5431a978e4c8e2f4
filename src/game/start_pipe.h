#pragma once
// The start pipe of a load: where it stands and which way its outlet faces.
#include "game/board.h"
#include "game/pieces.h"
#include "game/pipe_random.h"

namespace dw {

struct StartPipe {
    int row = 0;     // StartRow, 1..10
    int column = 0;  // StartColumn, 1..10
    StartKind kind = StartKind::StartRight;

    // StartCell.
    int cell() const { return (row - 1) * kGridSize + column; }
};

// Draws a place in rows B..H and column digits 1..7, never in the outer
// ring (so the outlet always faces a cell of the grid), and a kind. The
// place must be free; the board of a new load is empty, so it always is.
StartPipe chooseStartPipe(PipeRandom& random, const Board& board);

}  // namespace dw
