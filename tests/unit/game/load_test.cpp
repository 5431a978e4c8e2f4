#include <gtest/gtest.h>

#include "game/load.h"

namespace dw {
namespace {

// The model alone: no kit, no screen, a fixed clock for the shuffle.
TEST(GameLoad, MovesCountAsTheRulesSay) {
    Load load(42);
    load.values.LoadScore = 70;
    load.begin();
    EXPECT_EQ(load.values.LoadsToday, 1);
    EXPECT_EQ(load.values.LoadScore, 0);
    load.deliver([] { return ClockReading{DateTime{2026, 12, 21, 9, 0, 0, 0}, 589815}; }, [](int) {});
    EXPECT_EQ(load.values.GridsUsed, 1);
    const int start = load.placeStartPipe().cell();
    ASSERT_TRUE(load.board().startCell());
    EXPECT_EQ(*load.board().startCell(), start);

    // Cell 0 is K: the current piece is killed.
    struct Step {
        int cell;
        PlaceOutcome placed;
        int pipesUsed, gridsUsed, truckCount;
    };
    const Step steps[] = {
        {start, PlaceOutcome::Occupied, 0, 1, 120},  // the start pipe's cell: nothing counted
        {1, PlaceOutcome::Placed, 1, 2, 119},
        {1, PlaceOutcome::Occupied, 1, 2, 119},
        {0, PlaceOutcome::Placed, 2, 2, 118},  // a pipe used, no grid
    };
    for (const Step& s : steps) {
        if (s.cell == 0) {
            EXPECT_EQ(load.kill(), KillOutcome::Killed);
        } else {
            EXPECT_EQ(load.place(s.cell), s.placed) << s.cell;
        }
        EXPECT_EQ(load.values.PipesUsed, s.pipesUsed) << s.cell;
        EXPECT_EQ(load.values.GridsUsed, s.gridsUsed) << s.cell;
        EXPECT_EQ(load.truck().TruckCount(), s.truckCount) << s.cell;
    }

    load.begin();
    EXPECT_EQ(load.values.LoadsToday, 2);
    EXPECT_EQ(load.values.PipesUsed, 0);
    EXPECT_FALSE(load.board().startCell());
    load.startDay();
    EXPECT_EQ(load.values.LoadsToday, 0);
}

}  // namespace
}  // namespace dw
