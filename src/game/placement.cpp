/*
 * Applies one move to the board and the truck and reports whether it ends the placing.
 */
#include "game/placement.h"

namespace dw {

PlaceOutcome placeCurrentPiece(Board& board, Truck& truck, int cell) {
    if (!board.isEmpty(cell)) return PlaceOutcome::Occupied;
    // Must come before takeCurrent, which lowers the count that picks the current piece.
    board.putPiece(cell, truck.currentPiece(), truck.TruckCount());
    truck.takeCurrent();
    if (!board.firstEmpty()) return PlaceOutcome::GridFull;
    if (truck.isEmpty()) return PlaceOutcome::TruckEmpty;
    return PlaceOutcome::Placed;
}

KillOutcome killCurrentPiece(Truck& truck) {
    truck.takeCurrent();
    return truck.isEmpty() ? KillOutcome::TruckEmpty : KillOutcome::Killed;
}

}  // namespace dw
