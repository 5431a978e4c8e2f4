#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/play_screen.h"
#include "game/leak_walk.h"
#include "support/open_kit.h"

namespace dw::test {
namespace {

std::string at(int row, int column) { return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H"; }

// A caller at the game screen, typing one key each time the door waits.
struct PlayFixture {
    explicit PlayFixture(int gamesPerTurn = 3) {
        openKit(kit, remoteCaller());
        panel.gamesPerTurn = gamesPerTurn;
        panel.topScorerName = "Top Dog";
        panel.topScoreShown = 900;
        panel.callerName = "John Smith";
        load.startDay();
        kit.kitClearScreen();
        drawFrame(kit);
    }
    void keys(const std::vector<std::string>& typed) {
        for (const std::string& key : typed) machine.callerWhenIdle(key);
    }
    std::string row(int r, int from, int to) const { return screenRow(kit.localVideo(), r, from, to); }
    // What the caller received since the last time it received `anchor`.
    std::string receivedAfterLast(const std::string& anchor) const {
        const std::string& all = machine.callerReceived();
        const std::size_t from = all.rfind(anchor);
        return from == std::string::npos ? std::string() : all.substr(from);
    }

    SimulatedPlatform machine;
    Kit kit{machine};
    Load load{42};
    PlayScreen play{kit, load};
    SidePanelValues panel;
};

TEST(GamePlay, PlacingKillingDecliningAndDone) {
    PlayFixture p;
    p.keys({"%", "b", "q", "0", "z", "n",  // a stray key, a refused column, a declined Sure
            "b", "0", "y",                  // B0, cell 11
            "B", "0", "Y",                  // B0 again: occupied, refused without a word
            "k",                            // kill the piece of slot 119
            "q", "z", "n",                  // the quit question asked twice, then declined
            "j", "9", "y",                  // J9, cell 100
            "x", "n", "x", "y"});           // done, declined once
    EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::Done);

    const Truck& truck = p.load.truck();
    const Board& board = p.load.board();
    EXPECT_EQ(p.load.values.LoadsToday, 1);
    EXPECT_EQ(p.load.values.PipesUsed, 3);
    EXPECT_EQ(p.load.values.GridsUsed, 3);
    EXPECT_EQ(truck.TruckCount(), 117);
    EXPECT_EQ(board.at(11), truck.TruckLoad(120));
    EXPECT_EQ(board.CellSlot(11), 120);
    EXPECT_EQ(board.at(100), truck.TruckLoad(118));
    EXPECT_EQ(board.CellSlot(100), 118);
    const StartPipe& start = p.load.startPipe();
    EXPECT_EQ(board.at(start.cell()), 120 + static_cast<int>(start.kind));

    // The pieces on the grid, the start pipe, the panel and the counters.
    EXPECT_EQ(p.row(4, 28, 32), truck.PieceGlyph(120).top);
    EXPECT_EQ(p.row(5, 28, 32), truck.PieceGlyph(120).bottom);
    EXPECT_EQ(p.kit.localVideo().at(4, 28).attribute, 0x3F);
    EXPECT_EQ(p.row(21, 73, 77), truck.PieceGlyph(118).bottom);
    EXPECT_EQ(p.row(RowTop(start.row), ColumnLeft(start.column), ColumnLeft(start.column) + 4),
              StartGlyph(start.kind).top);
    EXPECT_EQ(p.row(4, 2, 17), " Game  1 of 3   ");
    EXPECT_EQ(p.row(5, 2, 19), "Pipes All Here .  ");
    EXPECT_EQ(p.row(6, 2, 19), "Pipes Used: 3     ");
    EXPECT_EQ(p.row(7, 2, 19), "Pipes Left: 117   ");
    EXPECT_EQ(p.row(8, 2, 19), "Grids Used: 3     ");
    EXPECT_EQ(p.row(12, 2, 11), "Top Dog   ");
    EXPECT_EQ(p.row(13, 2, 19), "Top Score : 900   ");
    EXPECT_EQ(p.row(15, 2, 13), "John Smith  ");
    EXPECT_EQ(p.row(16, 2, 25), " Q to quit back to BBS  ");
    EXPECT_EQ(p.row(19, 2, 25), "Enter Your Co-ordinates ");
    EXPECT_EQ(p.row(8, 21, 25), truck.PieceGlyph(117).top);
    EXPECT_EQ(p.row(5, 21, 25), truck.PieceGlyph(116).top);
    EXPECT_EQ(p.row(20, 2, 21), "Grid Row(A-J)    ? X");
    EXPECT_EQ(p.row(21, 2, 25), std::string(24, ' '));
    EXPECT_EQ(p.row(22, 2, 21), "  Sure  (Y/N)   ?  Y");

    // From the last placement on, byte for byte.
    const Picture& placed = truck.PieceGlyph(118);
    const Picture& now = truck.PieceGlyph(117);
    const Picture& next = truck.PieceGlyph(116);
    const std::string blanks(24, ' ');
    EXPECT_EQ(p.receivedAfterLast(at(20, 21) + "J"),
              at(20, 21) + "J" + at(21, 2) + "Grid Column(0-9) ? " + at(21, 21) + "9" + at(22, 3) +
                  "\x1b[0m\x1b[30m" + std::string(20, ' ') + "\x1b[1m\x1b[35m" + at(22, 2) +
                  "\x1b[33m  Sure  (Y/N)   ? " + at(22, 21) + "Y" +
                  at(20, 73) + "\x1b[37m\x1b[46m" + placed.top + at(21, 73) + placed.bottom +
                  at(6, 13) + "\x1b[33m\x1b[40m 3  " + at(7, 13) + " 117  " + at(8, 13) + " 3  " +
                  at(8, 21) + "\x1b[37m\x1b[46m" + now.top + "\x1b[33m\x1b[40m" + at(9, 21) + "\x1b[37m\x1b[46m" +
                  now.bottom + "\x1b[33m\x1b[40m" + at(5, 21) + "\x1b[34m\x1b[47m" + next.top +
                  "\x1b[33m\x1b[40m" + at(6, 21) + "\x1b[34m\x1b[47m" + next.bottom + "\x1b[33m\x1b[40m" +
                  at(20, 2) + blanks + at(21, 2) + blanks + at(22, 2) + blanks +
                  at(20, 2) + "\x1b[35mGrid Row(A-J)    ? " + at(20, 21) + "X" + at(22, 2) +
                  "\x1b[33m  Sure  (Y/N)   ? " + at(20, 2) + blanks + at(21, 2) + blanks + at(22, 2) + blanks +
                  at(20, 2) + "\x1b[35mGrid Row(A-J)    ? " + at(20, 21) + "X" + at(22, 2) +
                  "\x1b[33m  Sure  (Y/N)   ? " + at(22, 21) + "Y");
}

// Wrong keys at the column prompt: the hint is written once a burst of
// them has been read, not once for each, so a flood costs one reprint.
TEST(GamePlay, ColumnHintIsWrittenOnceAfterABurstOfWrongKeys) {
    struct Case {
        std::vector<std::string> keys;
        std::size_t hints;
    } cases[] = {
        {{"b", "z", "z", "0", "y", "x", "y"}, 2},              // one by one: each gets it
        {{"b", std::string(200, 'z'), "0", "y", "x", "y"}, 1},  // a burst: after its last byte
        {{"b", std::string(200, 'z') + "0", "y", "x", "y"}, 0},  // a burst ending in a number
    };
    for (const Case& c : cases) {
        PlayFixture p;
        p.keys(c.keys);
        EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::Done);
        const std::string& all = p.machine.callerReceived();
        std::size_t hints = 0;
        for (std::size_t at = all.find("Enter A Number (0-9)"); at != std::string::npos;
             at = all.find("Enter A Number (0-9)", at + 1)) {
            ++hints;
        }
        EXPECT_EQ(hints, c.hints) << c.keys[1].size();
        EXPECT_EQ(p.load.values.PipesUsed, 1);  // B0 was laid all the same
        EXPECT_EQ(p.row(22, 2, 25), "  Sure  (Y/N)   ?  Y    ");
    }
}

TEST(GamePlay, ConfirmedQuitEndsTheLoadAndTheBoardIsStillScored) {
    PlayFixture p;
    p.keys({"Q", "z", "y"});  // any other key asks again
    EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::Quit);
    const std::string blanks(24, ' ');
    EXPECT_EQ(p.receivedAfterLast(at(20, 2) + blanks),
              at(20, 2) + blanks + at(21, 2) + blanks + at(22, 2) + blanks + at(20, 2) +
                  "\x1b[35mGrid Row(A-J)    ? " + at(20, 21) + "Q" + at(21, 2) + "WANNA QUIT? (Y/N)" +
                  at(21, 2) + "WANNA QUIT? (Y/N)");
    // Only the start pipe is on the board: no points, and the board is emptied.
    p.play.leakTest();
    EXPECT_EQ(p.load.values.LoadScore, 0);
    EXPECT_FALSE(p.load.board().startCell());
}

TEST(GamePlay, KillingTheLastPieceEmptiesTheTruck) {
    PlayFixture p;
    p.keys(std::vector<std::string>(120, "k"));
    EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::TruckEmpty);
    EXPECT_EQ(p.load.values.PipesUsed, 120);
    EXPECT_EQ(p.load.values.GridsUsed, 1);
    EXPECT_EQ(p.load.truck().TruckCount(), 0);
    EXPECT_EQ(p.row(21, 2, 21), "Truck Empty         ");
    EXPECT_EQ(p.row(7, 13, 18), " 0    ");
    for (const int r : {5, 6, 8, 9}) EXPECT_EQ(p.row(r, 21, 25), "     ") << r;
    // 120 keys a tenth of a second apart, then the four-second pause
    // (whole ticks from the tick it began in).
    EXPECT_GE(p.machine.elapsedMillis(), 12'000 + 3'900);
    EXPECT_LT(p.machine.elapsedMillis(), 12'000 + 4'500);
}

TEST(GamePlay, FillingTheLastCellEndsWithWellDone) {
    PlayFixture p;
    std::vector<std::string> typed;
    // Every cell in order; the start pipe's cell is refused on the way.
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < 10; ++c) {
            typed.push_back(std::string(1, static_cast<char>('a' + r)));
            typed.push_back(std::string(1, static_cast<char>('0' + c)));
            typed.push_back("y");
        }
    }
    p.keys(typed);
    EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::GridFull);
    EXPECT_EQ(p.load.values.GridsUsed, 100);
    EXPECT_EQ(p.load.values.PipesUsed, 99);
    EXPECT_EQ(p.load.truck().TruckCount(), 21);
    EXPECT_FALSE(p.load.board().firstEmpty());
    EXPECT_EQ(p.row(8, 2, 18), "Grids Used: 100  ");
    const char* lines[] = {"  CONGRATULATIONS .   ", "You Have All The Grid ", "Filled. Hold On While ",
                           "We Test All The Joints", "  For Possible Leaks. ", "  CALCULATING  SCORES "};
    for (int r = 16; r <= 21; ++r) EXPECT_EQ(p.row(r, 2, 23), lines[r - 16]) << r;

    // The leak test scores exactly what the fluid passes on this board.
    std::int32_t points = 0;
    LeakWalk walk(p.load.board());
    while (const auto step = walk.next()) points += step->points;
    if (walk.flowCount() == 100) points += 1000;
    p.play.leakTest();
    EXPECT_EQ(p.load.values.LoadScore, points);
    EXPECT_FALSE(p.load.board().startCell());
    EXPECT_EQ(p.load.board().firstEmpty(), 1);
}

TEST(GamePlay, LimitOfNoLoadsWarnsAndPlaysAllTheSame) {
    PlayFixture p(0);
    p.keys({"x", "y"});
    EXPECT_EQ(p.play.playLoad(p.panel), LoadOutcome::Done);
    EXPECT_EQ(p.row(21, 43, 59), " LIMIT  0 REACHED");
    EXPECT_EQ(p.kit.localVideo().at(21, 44).attribute, 0x0C);
    EXPECT_EQ(p.row(4, 3, 15), "Game  1 of 0 ");
    const std::string& sent = p.machine.callerReceived();
    // The grid labels left the colours bright.
    const std::string warning = at(21, 43) + "\x1b[31m LIMIT  0 REACHED\a";
    EXPECT_EQ(sent.substr(sent.find(at(21, 43)), warning.size()), warning);
    EXPECT_GE(p.machine.elapsedMillis(), 5'000);
}

TEST(GamePlay, SecondLoadOfTheDayCountsOnAndStartsOnAnEmptyBoard) {
    PlayFixture p;
    p.keys({"x", "y"});
    p.play.playLoad(p.panel);
    p.play.leakTest();
    p.keys({"x", "y"});
    p.play.playLoad(p.panel);
    EXPECT_EQ(p.load.values.LoadsToday, 2);
    EXPECT_EQ(p.row(4, 3, 15), "Game  2 of 3 ");
    int filled = 0;
    for (int cell = 1; cell <= kCells; ++cell) filled += p.load.board().isEmpty(cell) ? 0 : 1;
    EXPECT_EQ(filled, 1);
    p.load.startDay();
    EXPECT_EQ(p.load.values.LoadsToday, 0);
    EXPECT_EQ(p.load.values.GridsUsed, 0);
}

}  // namespace
}  // namespace dw::test
