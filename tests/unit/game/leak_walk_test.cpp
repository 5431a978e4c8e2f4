/*
 * Follows fluid through pipes on a board and checks which cells it enters, in which order and for
 * how many points. The transition table is compared with a second version derived from the sides
 * on which each pipe is open, so a wrong table entry cannot hide behind a copy of itself. The
 * other tests lay pieces on a Board, build a LeakWalk from it and drain it with walkAll before
 * they read flowCount, kindAt or FlowMark, because those describe how far the walk has got. Cells
 * are numbered from 1, ten to a row, so a step right adds 1 and a step down adds 10.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/leak_walk.h"
#include "support/game_boards.h"

namespace dw {
namespace {

using test::layPath;

enum class Side { Left, Right, Top, Bottom };

// The side fluid moving this way comes in by.
Side entrySide(FlowDirection moving) {
    // The entry side is opposite to the motion: fluid moving right out of cell 34 enters cell 35
    // by its left side.
    switch (moving) {
        case FlowDirection::Right: return Side::Left;
        case FlowDirection::Left: return Side::Right;
        case FlowDirection::Up: return Side::Bottom;
        case FlowDirection::Down: return Side::Top;
    }
    // Reached only by a value outside the four directions; it keeps the function from ending
    // without a result.
    return Side::Left;
}

// Turns an opening back into a motion. Together with entrySide it carries fluid through a pipe:
// moving right into an ElbowLeftDown enters by Left, the other opening is Bottom, so the fluid
// leaves moving down.
FlowDirection leavingBy(Side side) {
    switch (side) {
        case Side::Left: return FlowDirection::Left;
        case Side::Right: return FlowDirection::Right;
        case Side::Top: return FlowDirection::Up;
        case Side::Bottom: return FlowDirection::Down;
    }
    return FlowDirection::Right;
}

// What the table must say, worked out from the pieces' openings alone.
std::optional<FlowTransition> fromOpenings(FlowDirection moving, LeakKind kind) {
    const bool sideways = moving == FlowDirection::Left || moving == FlowDirection::Right;
    struct Openings {
        LeakKind kind;
        Side a;
        Side b;
    };
    const Openings pipes[] = {
        {LeakKind::Horizontal, Side::Left, Side::Right},   {LeakKind::Vertical, Side::Top, Side::Bottom},
        {LeakKind::ElbowRightDown, Side::Right, Side::Bottom}, {LeakKind::ElbowUpRight, Side::Top, Side::Right},
        {LeakKind::ElbowUpLeft, Side::Top, Side::Left},    {LeakKind::ElbowLeftDown, Side::Left, Side::Bottom},
    };
    for (const Openings& pipe : pipes) {
        if (pipe.kind != kind) continue;
        const Side in = entrySide(moving);
        // A pipe works both ways, so either opening may be the entry and the other one is the
        // exit. The empty third field means that the piece keeps its kind.
        if (in == pipe.a) return FlowTransition{25, leavingBy(pipe.b), std::nullopt};
        if (in == pipe.b) return FlowTransition{25, leavingBy(pipe.a), std::nullopt};
        // The kind matched but neither opening faces the fluid, as when it moves right against a
        // Vertical. Each kind has one row in the table, so there is nothing further to look for.
        return std::nullopt;
    }
    // A cross lets the fluid straight through each of its channels once.
    if (kind == LeakKind::Cross) {
        // The third field is the kind the cross turns into, which records the channel now used up.
        // Moving right gives CrossLeftRightUsed, so a later pass is accepted only up or down.
        return FlowTransition{25, moving, sideways ? LeakKind::CrossLeftRightUsed : LeakKind::CrossUpDownUsed};
    }
    // The second pass pays 75 instead of 25 and needs the channel that is still free. Fluid coming
    // along the used channel falls through to the empty result at the end.
    if (kind == LeakKind::CrossUpDownUsed && sideways) return FlowTransition{75, moving, std::nullopt};
    if (kind == LeakKind::CrossLeftRightUsed && !sideways) return FlowTransition{75, moving, std::nullopt};
    return std::nullopt;
}

TEST(GameLeakWalk, TransitionTableFollowsTheOpenings) {
    for (int d = 1; d <= 4; ++d) {
        for (int k = 1; k <= 14; ++k) {
            const auto moving = static_cast<FlowDirection>(d);
            const auto kind = static_cast<LeakKind>(k);
            // All 4 x 14 pairs are compared, including those where the fluid must stop, so a
            // transition too many fails as surely as a missing one.
            EXPECT_EQ(flowTransition(moving, kind), fromOpenings(moving, kind)) << "moving " << d << " kind " << k;
        }
    }
}

TEST(GameLeakWalk, BoardValuesGiveTheLeakKinds) {
    // Several values sit on the edges of a range, where an off-by-one would show: 17 is still
    // Horizontal and 18 already Cross, 35 is Cross and 36 Vertical. Above the 120 piece numbers
    // come the start pipes, from 121.
    struct Case {
        int value;
        LeakKind kind;
    } cases[] = {
        {0, LeakKind::Empty},           {1, LeakKind::Horizontal},      {17, LeakKind::Horizontal},
        {18, LeakKind::Cross},          {35, LeakKind::Cross},          {36, LeakKind::Vertical},
        {53, LeakKind::ElbowRightDown}, {70, LeakKind::ElbowUpRight},   {87, LeakKind::ElbowUpLeft},
        {120, LeakKind::ElbowLeftDown}, {121, LeakKind::StartRight},    {122, LeakKind::StartLeft},
        {123, LeakKind::StartUp},       {124, LeakKind::StartDown},
    };
    for (const Case& c : cases) EXPECT_EQ(leakKindOf(c.value), c.kind) << c.value;
}

// Calls next() until it gives no step. The walk is taken by reference, so the caller can
// afterwards read the marks and counts of the finished walk from the same object.
std::vector<FlowStep> walkAll(LeakWalk& walk) {
    std::vector<FlowStep> steps;
    while (const auto step = walk.next()) steps.push_back(*step);
    return steps;
}

TEST(GameLeakWalk, WorkedExampleCrossesTheCrossTwice) {
    Board board;
    board.putStart(33, StartKind::StartRight);  // D2
    board.putPiece(34, 1, 120);                  // D3 Horizontal
    board.putPiece(35, 18, 119);                 // D4 Cross
    board.putPiece(36, 104, 118);                // D5 ElbowLeftDown
    board.putPiece(46, 87, 117);                 // E5 ElbowUpLeft
    board.putPiece(45, 70, 116);                 // E4 ElbowUpRight; C4 stays empty
    LeakWalk walk(board);
    EXPECT_EQ(walk.startCell(), 33);
    // Cell 35 appears twice: first moving right for 25, then moving up out of cell 45 for 75. The
    // next cell up is 25, which is empty, so the walk ends there without a step for it.
    const std::vector<FlowStep> expected = {{34, 25}, {35, 25}, {36, 25}, {46, 25}, {45, 25}, {35, 75}};
    EXPECT_EQ(walkAll(walk), expected);
    // Six steps and a count of six agree only by chance: the count includes the start pipe, which
    // gives no step, and takes cell 35 once although it is passed twice.
    EXPECT_EQ(walk.flowCount(), 6);
    EXPECT_EQ(walk.kindAt(35), LeakKind::CrossLeftRightUsed);
    for (const int cell : {33, 34, 35, 36, 45, 46}) EXPECT_EQ(walk.FlowMark(cell), 5) << cell;
    EXPECT_EQ(walk.FlowMark(25), 0);
}

TEST(GameLeakWalk, RunsStopWhereThePiecesStopIt) {
    using D = FlowDirection;
    struct Case {
        const char* name;
        std::vector<int> path;
        D lastOut;
        std::vector<int> extra;  // cells with a horizontal piece off the path
        std::vector<int> passed;
    } cases[] = {
        {"horizontal then empty", {45, 46}, D::Right, {}, {46}},
        {"no opening facing the outlet", {45}, D::Right, {}, {}},
        {"right edge, no wrap into the next row", {18, 19, 20}, D::Right, {21}, {19, 20}},
        {"elbow in column 9 sends right", {20, 30}, D::Right, {31}, {30}},
        {"left edge", {13, 12, 11}, D::Left, {10}, {12, 11}},
        {"top edge", {23, 13, 3}, D::Up, {}, {13, 3}},
        {"bottom edge", {78, 88, 98}, D::Down, {}, {88, 98}},
        {"into the start pipe", {45, 46, 56, 55, 54, 44}, D::Right, {}, {46, 56, 55, 54, 44}},
    };
    for (const Case& c : cases) {
        Board board;
        if (c.path.size() == 1) {
            // A path of one cell has no piece after the start pipe, so the board is set up by hand
            // with a piece that blocks the outlet at once.
            board.putStart(45, StartKind::StartRight);
            board.putPiece(46, 36, 1);  // a Vertical faces the outlet with its side
        } else {
            layPath(board, c.path, c.lastOut);
        }
        // These pieces lie where plain cell arithmetic would lead across an edge: 20 + 1 is 21,
        // the first cell of the next row. If the walk wrapped round, it would enter the extra
        // piece and the list of passed cells would be too long.
        for (const int cell : c.extra) board.putPiece(cell, 1, 2);
        LeakWalk walk(board);
        std::vector<int> passed;
        int points = 0;
        for (const FlowStep& step : walkAll(walk)) {
            passed.push_back(step.cell);
            points += step.points;
        }
        EXPECT_EQ(passed, c.passed) << c.name;
        EXPECT_EQ(points, 25 * static_cast<int>(c.passed.size())) << c.name;
        // The 1 is the start pipe, counted even when the fluid gets no further, as in the one-cell
        // case.
        EXPECT_EQ(walk.flowCount(), 1 + static_cast<int>(c.passed.size())) << c.name;
    }
}

TEST(GameLeakWalk, WholeGridRunReachesEveryCell) {
    Board board;
    layPath(board, test::wholeGridPath(), FlowDirection::Right);
    LeakWalk walk(board);
    EXPECT_EQ(walk.startCell(), 25);
    const std::vector<FlowStep> steps = walkAll(walk);
    // The start pipe gives no step, so 100 cells make 99 steps. The run ends in cell 24 and flows
    // right into cell 25, the start pipe, which does not let it in.
    EXPECT_EQ(steps.size(), 99u);
    EXPECT_EQ(steps.back().cell, 24);
    EXPECT_EQ(walk.flowCount(), 100);
}

TEST(GameLeakWalk, BoardWithoutStartPipeHasNoWalk) {
    Board board;
    board.putPiece(46, 1, 1);
    LeakWalk walk(board);
    EXPECT_FALSE(walk.startCell());
    EXPECT_FALSE(walk.next());
    EXPECT_EQ(walk.flowCount(), 0);
}

}  // namespace
}  // namespace dw
