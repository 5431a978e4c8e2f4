/*
 * Places and kills pieces from a shuffled truck and checks what happens to the board, the truck
 * and the reported outcome. A placement moves the current piece into a cell and a kill drops it,
 * and both lower the truck's count by one. Each test starts from a fresh Load, because the count
 * and the filled cells carry over from one call to the next.
 */
#include <gtest/gtest.h>

#include "game/placement.h"

namespace dw {
namespace {

// A full truck of 120 pieces and a board that is empty except for the start pipe in cell 45. The
// seed and the clock are fixed, so each Load gets the same order of pieces.
struct Load {
    Load() {
        truck.shuffle(random, [] { return ClockReading{DateTime{2026, 12, 17, 10, 0, 0, 0}, 655200}; },
                      [](int) {});
        board.putStart(45, StartKind::StartUp);
    }
    // Leaves `left` pieces in the truck.
    void emptyTruckTo(int left) {
        while (truck.TruckCount() > left) killCurrentPiece(truck);
    }

    PipeRandom random{21};
    Truck truck;
    Board board;
};

TEST(GamePlacement, PlacedPieceKeepsItsNumberAndSlot) {
    Load load;
    // Read before the placement, while slot 120 still holds the current piece.
    const int piece = load.truck.TruckLoad(120);
    EXPECT_EQ(placeCurrentPiece(load.board, load.truck, 11), PlaceOutcome::Placed);
    EXPECT_EQ(load.board.at(11), piece);
    EXPECT_EQ(load.board.CellSlot(11), 120);
    EXPECT_EQ(load.truck.TruckCount(), 119);
    EXPECT_EQ(load.board.firstEmpty(), 1);
}

TEST(GamePlacement, OccupiedCellChangesNothing) {
    Load load;
    placeCurrentPiece(load.board, load.truck, 11);
    for (const int cell : {11, 45}) {  // a piece, the start pipe
        // A copy taken before the attempt, so that each cell's number and slot can be compared
        // afterwards.
        const Board before = load.board;
        EXPECT_EQ(placeCurrentPiece(load.board, load.truck, cell), PlaceOutcome::Occupied) << cell;
        EXPECT_EQ(load.truck.TruckCount(), 119);
        for (int c = 1; c <= kCells; ++c) {
            EXPECT_EQ(load.board.at(c), before.at(c));
            EXPECT_EQ(load.board.CellSlot(c), before.CellSlot(c));
        }
    }
    // A start pipe is stored as 120 plus its kind, above the piece numbers, so it can't be
    // mistaken for a piece.
    EXPECT_EQ(load.board.at(45), 120 + static_cast<int>(StartKind::StartUp));
}

TEST(GamePlacement, LastCellFillsTheGridAndWinsOverTheLastPiece) {
    struct Case {
        int piecesLeft;
        PlaceOutcome last;
    } cases[] = {{1, PlaceOutcome::GridFull}, {2, PlaceOutcome::GridFull}};
    for (const Case& c : cases) {
        Load load;
        // Fill all but cell 100 with the first 98 pieces; the start pipe is the 100th cell.
        for (int cell = 1; cell < 100; ++cell) {
            if (cell == 45) continue;
            ASSERT_EQ(placeCurrentPiece(load.board, load.truck, cell), PlaceOutcome::Placed);
        }
        // The 98 placements leave 22 pieces, and the kills bring that down to 1 or 2. With 1 left,
        // the next placement uses up the truck and the grid together, and GridFull must be the
        // answer.
        load.emptyTruckTo(c.piecesLeft);
        EXPECT_EQ(placeCurrentPiece(load.board, load.truck, 100), c.last);
        EXPECT_FALSE(load.board.firstEmpty());
    }
}

TEST(GamePlacement, LastPieceWithCellsLeftEmptiesTheTruck) {
    Load load;
    load.emptyTruckTo(1);
    EXPECT_EQ(placeCurrentPiece(load.board, load.truck, 12), PlaceOutcome::TruckEmpty);
    // The last piece comes from slot 1, as the slots are used from 120 downwards.
    EXPECT_EQ(load.board.CellSlot(12), 1);
    EXPECT_TRUE(load.truck.isEmpty());
}

TEST(GamePlacement, KillingTakesThePieceForGood) {
    Load load;
    const int next = load.truck.TruckLoad(119);
    EXPECT_EQ(killCurrentPiece(load.truck), KillOutcome::Killed);
    // The piece from slot 119 moves up, and the killed one is not offered again.
    EXPECT_EQ(load.truck.currentPiece(), next);
    load.emptyTruckTo(1);
    EXPECT_EQ(killCurrentPiece(load.truck), KillOutcome::TruckEmpty);
    EXPECT_EQ(load.truck.TruckCount(), 0);
}

}  // namespace
}  // namespace dw
