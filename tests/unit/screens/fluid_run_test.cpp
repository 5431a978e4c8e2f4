/*
 * Checks leakTest, which runs the fluid from the start pipe through the laid pieces, scores them
 * and empties the board. Each test lays pieces on the load's board, calls leakTest once, then
 * compares the score, the screen and the cleared board. Between them they cover a run that ends at
 * an empty cell, a full grid with and without a break, and a board that has no start pipe.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/play_screen.h"
#include "support/game_boards.h"
#include "support/open_kit.h"

namespace dw::test {
namespace {

struct ScoringFixture {
    ScoringFixture() {
        openKit(kit, remoteCaller());
        machine.clearCallerReceived();
    }
    std::string row(int r, int from, int to) const { return screenRow(kit.localVideo(), r, from, to); }

    SimulatedPlatform machine;
    Kit kit{machine};
    Load load;
    // PlayScreen is built from the kit and the load, so both have to be declared before it, and
    // the kit in turn after the machine.
    PlayScreen play{kit, load};
};

std::string at(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// Both the piece and the slot of a cell must be back at 0. ASSERT leaves just this helper on the
// first bad cell, so the calling test still runs on.
void expectBoardEmpty(const Board& board) {
    for (int cell = 1; cell <= kCells; ++cell) {
        ASSERT_EQ(board.at(cell), 0) << cell;
        ASSERT_EQ(board.CellSlot(cell), 0) << cell;
    }
}

TEST(GameScoring, OneHorizontalAfterTheStartScores25AndTurnsBlue) {
    ScoringFixture s;
    s.load.board().putStart(45, StartKind::StartRight);  // E4
    s.load.board().putPiece(46, 5, 120);                 // E5, a Horizontal; E6 stays empty
    s.play.leakTest();

    const Picture& start = StartGlyph(StartKind::StartRight);
    const Picture& pipe = piecePicture(PieceKind::Horizontal);
    const std::string blank = "     \x1b[1m\x1b[33m";
    // The four blank strips clear the queue boxes in rows 5, 6, 8 and 9. The first needs no reset
    // code because bold is not on yet; the others follow bold yellow and do.
    std::string expected = at(5, 21) + "\x1b[30m" + blank;
    for (const int r : {6, 8, 9}) expected += at(r, 21) + "\x1b[0m\x1b[30m" + blank;
    expected += at(9, 2) + "\x1b[37mScore :";
    // E4 is cell 45: its row is 2 + 2 * 4 = 10 and its column 28 + 5 * 4 = 48. E5 lies five
    // columns further on, at 53, and needs no colour code because the colour has not changed.
    expected += at(10, 48) + "\x1b[34m\x1b[46m" + start.top + at(11, 48) + start.bottom;
    expected += at(10, 53) + pipe.top + at(11, 53) + pipe.bottom;
    expected += at(9, 12) + "\x1b[32m\x1b[40m 25  ";
    expected += at(16, 2) + "\x1b[33m" + std::string(23, ' ');
    for (int r = 17; r <= 21; ++r) expected += at(r, 2) + std::string(23, ' ');
    // The score is printed once as the pipe fills and again after the message rows are cleared.
    expected += at(9, 12) + "\x1b[32m 25  ";
    EXPECT_EQ(s.machine.callerReceived(), expected);

    EXPECT_EQ(s.load.values.LoadScore, 25);
    EXPECT_EQ(s.row(9, 2, 17), "Score :    25   ");
    EXPECT_EQ(s.kit.localVideo().at(10, 48).attribute, 0x39);
    EXPECT_EQ(s.kit.localVideo().at(11, 57).attribute, 0x39);
    expectBoardEmpty(s.load.board());
}

TEST(GameScoring, WholeGridEarnsTheBonusOnlyWhenTheFluidPassesEveryCell) {
    struct Case {
        const char* name;
        int brokenAt;  // index on the path of a piece that stops the fluid; 0 for none
        // The start pipe at index 0 earns nothing. A full run scores 99 * 25 + 1000 = 3475; a
        // break at index 50 leaves pieces 1 to 49, which is 1225.
        std::int32_t score;
    } cases[] = {{"every cell", 0, 99 * 25 + 1000}, {"stopped half way", 50, 49 * 25}};
    for (const Case& c : cases) {
        ScoringFixture s;
        const std::vector<int> path = wholeGridPath();
        layPath(s.load.board(), path, FlowDirection::Right);
        if (c.brokenAt > 0) {
            // The fluid reaches H1 (cell 72) moving left; a Vertical there has no opening for it.
            s.load.board().putPiece(path[static_cast<std::size_t>(c.brokenAt)], 40, 7);
        }
        // The grid is full in both cases, so the bonus must depend on where the fluid went and not
        // on how many cells are filled.
        ASSERT_FALSE(s.load.board().firstEmpty());
        s.play.leakTest();
        EXPECT_EQ(s.load.values.LoadScore, c.score) << c.name;
        const bool bonus = c.brokenAt == 0;
        const char* lines[] = {"  CONGRATULATIONS .   ", "      B o n u s       ", "  1000 Points Added   ",
                               " for using up all of  ", "the grid. Good Work!! ", "  CALCULATING  SCORES "};
        for (int r = 16; r <= 21; ++r) {
            const std::string shown = bonus ? " " + std::string(lines[r - 16]) : std::string(23, ' ');
            EXPECT_EQ(s.row(r, 2, 24), shown) << c.name << " row " << r;
        }
        // The bonus message stands for three seconds.
        EXPECT_EQ(s.machine.elapsedMillis() >= 3000, bonus) << c.name;
        EXPECT_LT(s.machine.elapsedMillis(), 3500) << c.name;
        expectBoardEmpty(s.load.board());
    }
}

TEST(GameScoring, BoardWithoutStartPipeLeavesTheScoreAlone) {
    ScoringFixture s;
    // A score other than 0 shows that it is neither reset nor added to.
    s.load.values.LoadScore = 40;
    s.load.board().putPiece(46, 5, 120);
    s.play.leakTest();
    EXPECT_EQ(s.load.values.LoadScore, 40);
    EXPECT_EQ(s.row(9, 2, 17), "Score :    40   ");
    EXPECT_EQ(s.row(10, 53, 57), std::string(5, ' '));  // nothing is drawn on the grid
    expectBoardEmpty(s.load.board());
}

}  // namespace
}  // namespace dw::test
