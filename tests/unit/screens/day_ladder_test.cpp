#include <gtest/gtest.h>

#include "screens/day_ladder.h"

namespace dw::test {
namespace {

TEST(DayLadder, Cases) {
    struct Case {
        const char* flags;
        int today;
        DayChoice choice;
        int offset;
    } cases[] = {
        {"00000000", 3, DayChoice::Today, 0},          // a new player
        {"22020000", 5, DayChoice::Today, 0},          // Thursday open
        {"22022000", 5, DayChoice::MissedDay, 2},      // Wednesday played: Tuesday is the nearest open day
        {"20000000", 1, DayChoice::AlreadyPlayed, 0},  // Sunday: no earlier day
        {"22222220", 7, DayChoice::AlreadyPlayed, 0},  // the whole week played
        {"20222000", 5, DayChoice::MissedDay, 3},      // only Monday open before today
    };
    for (const Case& c : cases) {
        const DayLadder ladder = dayCheck(c.flags, c.today);
        EXPECT_EQ(ladder.choice, c.choice) << c.flags << " " << c.today;
        EXPECT_EQ(ladder.missedDayOffset, c.offset) << c.flags << " " << c.today;
    }
}

TEST(DayLadder, MissedDaySearchLooksOnlyBeforeToday) {
    // Open at 2, 6 and 7 with Thursday (5) played: the search finds Monday.
    EXPECT_EQ(findMissedDay("20222000", 5), 3);
    EXPECT_EQ(findMissedDay("02222000", 5), 4);
    EXPECT_EQ(findMissedDay("22222000", 5), std::nullopt);
    EXPECT_EQ(findMissedDay("00000000", 1), std::nullopt);
}

}  // namespace
}  // namespace dw::test
