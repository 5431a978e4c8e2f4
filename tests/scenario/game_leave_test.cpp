/*
 * Checks that a load is scored exactly once when the end of the call interrupts it. LeaveCall is
 * thrown out of leakTest or playLoad, the test catches it and then runs leakTest on the same load,
 * as the visit loop would. Board and score sit in the shared Load, so they outlast the exception
 * and reach that later walk.
 */
#include <gtest/gtest.h>

#include <string>

#include "door/door_exit.h"
#include "screens/play_screen.h"
#include "game/leak_walk.h"
#include "support/game_boards.h"
#include "support/game_leave_triggers.h"
#include "support/open_kit.h"

namespace dw::test {
namespace {

struct LeaveFixture {
    LeaveFixture() {
        openKit(kit, remoteCaller());
        load.startDay();
    }
    std::string row(int r, int from, int to) const { return screenRow(kit.localVideo(), r, from, to); }

    SimulatedPlatform machine;
    Kit kit{machine};
    Load load{42};
    PlayScreen play{kit, load};
};

// The fluid runs right from 33 through 34, 35 and 36, down to 46, left to 45 and up through 35
// again. Five first passes make 125 points, and the second pass of the cross at 35 brings the
// total to 200.
void layWorkedExample(Board& board) {
    board.putStart(33, StartKind::StartRight);
    board.putPiece(34, 1, 120);
    board.putPiece(35, 18, 119);
    board.putPiece(36, 104, 118);
    board.putPiece(46, 87, 117);
    board.putPiece(45, 70, 116);
}

TEST(GameLeave, WalkCutShortIsWalkedAgainAndCountedOnce) {
    struct Case {
        const char* name;
        // 99 pieces at 25 points make 2475, so a higher score means the 1000 bonus is already in;
        // the repeat must still end at 3475.
        bool wholeGrid;
        std::int32_t leaveAbove;  // the leave strikes once the score has passed this
        std::int32_t score;
        const char* shown;  // row 9, columns 2 to 17
    } cases[] = {
        {"in the middle of the walk", false, 50, 200, "Score :    200  "},
        {"at the last pass, through the cross again", false, 125, 200, "Score :    200  "},
        {"while the full-grid bonus is shown", true, 99 * 25, 99 * 25 + 1000, "Score :    3475 "},
    };
    for (const Case& c : cases) {
        LeaveFixture f;
        if (c.wholeGrid) {
            layPath(f.load.board(), wholeGridPath(), FlowDirection::Right);
        } else {
            layWorkedExample(f.load.board());
        }
        {
            // Goes out of scope before the walk is repeated, since the repeat passes the same
            // score.
            LeaveWhen leave(f.kit, [&] { return f.load.values.LoadScore > c.leaveAbove; });
            EXPECT_THROW(f.play.leakTest(), LeaveCall) << c.name;
            ASSERT_TRUE(leave.left()) << c.name;
        }
        EXPECT_GT(f.load.values.LoadScore, c.leaveAbove) << c.name;
        EXPECT_TRUE(f.load.board().startCell()) << c.name;  // still there to be walked again

        // The visit loop goes on at the leak test.
        f.play.leakTest();
        EXPECT_EQ(f.load.values.LoadScore, c.score) << c.name;
        EXPECT_EQ(f.row(9, 2, 17), c.shown) << c.name;
        for (int cell = 1; cell <= kCells; ++cell) ASSERT_TRUE(f.load.board().isEmpty(cell)) << c.name;
    }
}

TEST(GameLeave, WalkStartsOverFromTheScoreBeforeIt) {
    LeaveFixture f;
    layWorkedExample(f.load.board());
    f.load.values.LoadScore = 30;  // what the load held before the test began
    {
        // Strikes at 105, partway through the walk; adding a full walk to that would give 305
        // instead of 230.
        LeaveWhen leave(f.kit, [&] { return f.load.values.LoadScore >= 30 + 75; });
        EXPECT_THROW(f.play.leakTest(), LeaveCall);
    }
    f.play.leakTest();
    EXPECT_EQ(f.load.values.LoadScore, 30 + 200);
    // A finished test is not undone by the next one: an empty board adds nothing.
    f.play.leakTest();
    EXPECT_EQ(f.load.values.LoadScore, 30 + 200);
}

TEST(GameLeave, CarrierLostAtARowPromptScoresTheBoardInPlay) {
    LeaveFixture f;
    LeaveOnCarrierLoss supervision(f.kit);
    f.kit.setSupervision(&supervision);
    SidePanelValues panel;
    panel.gamesPerTurn = 3;
    // Lays C5, D5 and E5; the carrier then drops at the next wait, the row prompt.
    for (const char* key : {"c", "5", "y", "d", "5", "y", "e", "5", "y"}) f.machine.callerWhenIdle(key);
    f.machine.carrierDropWhenIdle();
    EXPECT_THROW(f.play.playLoad(panel), LeaveCall);
    EXPECT_TRUE(supervision.left());
    EXPECT_EQ(f.load.values.PipesUsed, 3);

    // Copied because the leak test empties the board; walking the copy gives the expected points.
    const Board inPlay = f.load.board();
    std::int32_t points = 0;
    LeakWalk walk(inPlay);
    ASSERT_TRUE(walk.startCell());
    while (const auto step = walk.next()) points += step->points;
    f.play.leakTest();
    EXPECT_EQ(f.load.values.LoadScore, points);
    EXPECT_FALSE(f.load.board().startCell());
}

}  // namespace
}  // namespace dw::test
