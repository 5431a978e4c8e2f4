/*
 * Keeps a load's counters and score in step with its board and truck. startOver clears values,
 * board and saved score together, so begin must run before deliver, which sets GridsUsed, and
 * endLeakTest closes what startLeakTest opened.
 */
#include "game/load.h"

namespace dw {

void Load::startDay() { startOver(0); }

// The new count is worked out before startOver wipes values: 2 becomes 3 while everything else
// returns to its start.
void Load::begin() { startOver(values.LoadsToday + 1); }

void Load::startOver(int loadsToday) {
    values = PlayValues{};
    values.LoadsToday = loadsToday;
    board_.clear();
    scoreBeforeWalk_.reset();
}

void Load::deliver(const std::function<ClockReading()>& clock, const std::function<void(int)>& showCount) {
    truck_.shuffle(random_, clock, showCount);
    values.GridsUsed = 1;
}

const StartPipe& Load::placeStartPipe() {
    start_ = chooseStartPipe(random_, board_);
    board_.putStart(start_.cell(), start_.kind);
    return start_;
}

PlaceOutcome Load::place(int cell) {
    const PlaceOutcome outcome = placeCurrentPiece(board_, truck_, cell);
    if (outcome != PlaceOutcome::Occupied) {
        ++values.PipesUsed;
        ++values.GridsUsed;
    }
    return outcome;
}

KillOutcome Load::kill() {
    ++values.PipesUsed;
    return killCurrentPiece(truck_);
}

LeakWalk Load::startLeakTest() {
    if (scoreBeforeWalk_) {
        // With 400 saved and 475 reached in a cut walk, the score drops back to 400.
        values.LoadScore = *scoreBeforeWalk_;
    } else {
        scoreBeforeWalk_ = values.LoadScore;
    }
    return LeakWalk(board_);
}

bool Load::addFullGridBonus(int flowCount) {
    if (flowCount != kCells) return false;
    values.LoadScore += kFullGridBonus;
    return true;
}

void Load::endLeakTest() {
    board_.clear();
    scoreBeforeWalk_.reset();
}

}  // namespace dw
