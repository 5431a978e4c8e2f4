#include "game/game.h"

#include "game/leak_walk.h"
#include "term/colour_code_printer.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

constexpr const char* kFlowColour = "@X39";
constexpr std::int32_t kFullGridBonus = 1000;

}  // namespace

void Game::leakTest() {
    // A walk the leave event cut short starts over, so its points count once.
    if (scoreBeforeWalk_) {
        values.LoadScore = *scoreBeforeWalk_;
    } else {
        scoreBeforeWalk_ = values.LoadScore;
    }
    clearQueueBoxes(kit_.out);
    LeakWalk walk(board_);
    printWithCodes(kit_.out, "@X0FScore :", 9, kMessageColumn);
    // Without a start pipe (no load in progress) there is nothing to walk.
    if (const auto start = walk.startCell()) {
        const auto kind = static_cast<StartKind>(board_.at(*start) - Board::kStartBase);
        drawCell(kit_.out, *start, StartGlyph(kind), kFlowColour);
        while (const auto step = walk.next()) {
            values.LoadScore += step->points;
            // The piece in the cell came from the slot in CellSlot; its
            // number gives the same picture and needs no truck.
            drawCell(kit_.out, step->cell, piecePicture(pieceKind(board_.at(step->cell))), kFlowColour);
            showScore();
        }
    }
    finishLeakTest(walk.flowCount());
}

void Game::finishLeakTest(int flowCount) {
    for (int row = 16; row <= 21; ++row) printWithCodes(kit_.out, "@X0E" + std::string(23, ' '), row, kMessageColumn);
    if (flowCount == kCells) {
        values.LoadScore += kFullGridBonus;
        int row = 16;
        for (const char* line : {"  CONGRATULATIONS .   ", "      B o n u s       ", "  1000 Points Added   ",
                                 " for using up all of  ", "the grid. Good Work!! ", "  CALCULATING  SCORES "}) {
            writeAt(kit_.out, row++, 3, line);
        }
        kit_.input.pauseSeconds(3);
    }
    showScore();
    // Emptied only now, so that a walk cut short can run again on the same board.
    board_.clear();
    scoreBeforeWalk_.reset();
}

void Game::showScore() {
    printWithCodes(kit_.out, "@X0A" + spacedNumber(values.LoadScore) + "  ", 9, 12);
}

}  // namespace dw
