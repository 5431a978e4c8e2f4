// The leak test as the caller sees it: the fluid runs from the start pipe,
// each cell it reaches is repainted in the flow colour and the score grows.
#include "screens/play_screen.h"

#include "term/colour_code_printer.h"
#include "text/spaced_number.h"

namespace dw {

namespace {

constexpr const char* kFlowColour = "@X39";

}  // namespace

void PlayScreen::leakTest() {
    LeakWalk walk = load_.startLeakTest();
    clearQueueBoxes(term_);
    printWithCodes(term_, "@X0FScore :", 9, kMessageColumn);
    // Without a start pipe (no load in progress) there is nothing to walk.
    if (const auto start = walk.startCell()) {
        const Board& board = load_.board();
        const auto kind = static_cast<StartKind>(board.at(*start) - Board::kStartBase);
        drawCell(term_, *start, StartGlyph(kind), kFlowColour);
        while (const auto step = walk.next()) {
            load_.addFlowPoints(step->points);
            // The piece number in the cell gives its picture; no truck is needed.
            drawCell(term_, step->cell, piecePicture(pieceKind(board.at(step->cell))), kFlowColour);
            showScore();
        }
    }
    finishLeakTest(walk.flowCount());
    load_.endLeakTest();
}

void PlayScreen::finishLeakTest(int flowCount) {
    for (int row = 16; row <= 21; ++row) printWithCodes(term_, "@X0E" + std::string(23, ' '), row, kMessageColumn);
    if (load_.addFullGridBonus(flowCount)) {
        int row = 16;
        for (const char* line : {"  CONGRATULATIONS .   ", "      B o n u s       ", "  1000 Points Added   ",
                                 " for using up all of  ", "the grid. Good Work!! ", "  CALCULATING  SCORES "}) {
            writeAt(term_, row++, 3, line);
        }
        term_.pauseSeconds(3);
    }
    showScore();
}

void PlayScreen::showScore() { printWithCodes(term_, "@X0A" + spacedNumber(load_.values.LoadScore) + "  ", 9, 12); }

}  // namespace dw
