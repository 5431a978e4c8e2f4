/*
 * Checks the rules for one day of play: what happens at a day's end, how a load joins the day's
 * total, how days are flagged, and how a day folds into the week. The rules work on plain values
 * in memory, so no test here needs a file or a platform. Day numbers count from 1 and pick a
 * character in a text of flags, where 0 is an open day and 2 a played one. Points flow from the
 * load to the day's total, and from there to the week's score.
 */
#include <gtest/gtest.h>

#include <limits>

#include "records/day_rules.h"
#include "records/score_table.h"

namespace dw::test {
namespace {

// Offering another day costs a turn: 7 turns and 25 points give AskAnotherDay with 6 left. The
// last turn is used up without a question, so 1 turn and 75 points give EndOfPlay, 0 turns and
// Stopped. Zero or negative turns come back unchanged.
TEST(DayRules, DayEndDecisions) {
    struct Case {
        int turnsPerCall;
        PlayEndState state;
        std::int32_t dayTotal;
        // Separates a single empty load from a longer day: with 2 turns and 0 points, one load
        // gives AfterSave and two loads give AskAnotherDay.
        int loadsToday;
        DayEndStep step;
        int turnsAfter;
        PlayEndState stateAfter;
        bool earlierDayUnsaved = false;
    } cases[] = {
        {0, PlayEndState::LimitReached, 50, 3, DayEndStep::EndOfPlay, 0, PlayEndState::LimitReached},
        {-1, PlayEndState::LimitReached, 50, 3, DayEndStep::EndOfPlay, -1, PlayEndState::LimitReached},
        {3, PlayEndState::Stopped, 50, 1, DayEndStep::EndOfPlay, 3, PlayEndState::Stopped},  // a quit never offers a day
        {2, PlayEndState::LimitReached, 0, 1, DayEndStep::AfterSave, 2, PlayEndState::LimitReached},
        {1, PlayEndState::LimitReached, 75, 1, DayEndStep::EndOfPlay, 0, PlayEndState::Stopped},  // 1: never asked
        {2, PlayEndState::LimitReached, 0, 2, DayEndStep::AskAnotherDay, 1, PlayEndState::LimitReached},
        {7, PlayEndState::LimitReached, 25, 1, DayEndStep::AskAnotherDay, 6, PlayEndState::LimitReached},
        // A made-up day scoring nothing after a day of this call: that day is saved.
        {1, PlayEndState::LimitReached, 0, 1, DayEndStep::SilentSave, 1, PlayEndState::LimitReached, true},
        {3, PlayEndState::LimitReached, 0, 2, DayEndStep::AskAnotherDay, 2, PlayEndState::LimitReached, true},
        {2, PlayEndState::Stopped, 0, 1, DayEndStep::EndOfPlay, 2, PlayEndState::Stopped, true},
    };
    for (const Case& c : cases) {
        VisitValues visit;
        visit.turnsPerCall = c.turnsPerCall;
        visit.earlierDayUnsaved = c.earlierDayUnsaved;
        visit.playEndState = c.state;
        // Copied after the inputs are set, so the last check can show that the visit keeps its own
        // turn count and the reduced one comes back in the decision.
        const VisitValues before = visit;
        const DayEndDecision decision = decideDayEnd(visit, c.dayTotal, c.loadsToday);
        EXPECT_EQ(decision.step, c.step) << c.turnsPerCall;
        EXPECT_EQ(decision.turnsPerCall, c.turnsAfter) << c.turnsPerCall;
        EXPECT_EQ(decision.playEndState, c.stateAfter) << c.turnsPerCall;
        EXPECT_EQ(visit.turnsPerCall, before.turnsPerCall);  // a decision only
    }
}

// The load is added first, and the new day total, not the load alone, is compared with both
// records: 400 + 501 = 901 beats 900, while 400 + 500 = 900 only ties.
TEST(DayRules, LoadJoinsTheDay) {
    struct Case {
        std::int32_t dayTotal, best, topScore, load;
        std::int32_t dayAfter, bestAfter, topAfter;
        const char* topScorerAfter;
    } cases[] = {
        {0, 500, 900, 300, 300, 500, 900, "Holder"},       // below both
        {400, 500, 900, 200, 600, 600, 900, "Holder"},     // a new best of the caller's
        {400, 500, 900, 500, 900, 900, 900, "Holder"},     // a tie leaves the holder
        {400, 500, 900, 501, 901, 901, 901, "Caller"},     // strictly greater takes it
        {0, 0, 0, 0, 0, 0, 0, "Holder"},                   // nothing scored: nothing moves
    };
    for (const Case& c : cases) {
        PlayerValues player;
        player.playerName = "Caller";
        player.dayTotal = c.dayTotal;
        player.callerBestScore = c.best;
        player.topScore = c.topScore;
        player.topScorerName = "Holder";
        player.callerDayFlags = "00200000";
        // Day 2 is marked as played even when the load is worth 0.
        const PlayerValues after = dayAfterLoad(player, 2, c.load);
        EXPECT_EQ(after.dayTotal, c.dayAfter) << c.load;
        EXPECT_EQ(after.callerBestScore, c.bestAfter) << c.load;
        EXPECT_EQ(after.topScore, c.topAfter) << c.load;
        EXPECT_EQ(after.topScorerName, c.topScorerAfter) << c.load;
        EXPECT_EQ(after.callerDayFlags, "02200000") << c.load;
    }
}

// Marking a day played changes a 0 to 2 and leaves a 1 or 2 as it is, while opening a weekday
// resets either mark to 0. A day outside the text, such as 0 or day 5 of three flags, changes
// nothing.
TEST(DayRules, DayFlags) {
    struct Case {
        const char* flags;
        int day;
        const char* played;
        const char* opened;
    } cases[] = {
        {"00000000", 1, "20000000", "00000000"},
        {"00000000", 7, "00000020", "00000000"},
        {"20000000", 1, "20000000", "00000000"},  // played stays played
        {"10000000", 1, "10000000", "00000000"},  // only an open day is marked played
        {"00000002", 8, "00000002", "00000002"},  // the eighth is no weekday to open
        {"00000000", 0, "00000000", "00000000"},
        {"000", 5, "000", "000"},                 // short flags: no day beyond them
    };
    for (const Case& c : cases) {
        std::string played = c.flags;
        markDayPlayed(played, c.day);
        EXPECT_EQ(played, c.played) << c.flags << " " << c.day;
        std::string opened = c.flags;
        markDayOpen(opened, c.day);
        EXPECT_EQ(opened, c.opened) << c.flags << " " << c.day;
        // A day is open exactly when marking it played would change the flags, so the expected
        // value comes from the result above.
        EXPECT_EQ(dayOpen(c.flags, c.day), c.day >= 1 && played != c.flags);
    }
}

// The caller's flags exist twice, in the player values and in the table row that callerRow names.
// Both copies must change together, and reopening the day must undo both.
TEST(DayRules, MadeUpDayMarksTheCallerAndTheRow) {
    ScoreTable table = blankTable(0, 0);
    PlayerValues player;
    player.callerRow = 3;
    player.callerDayFlags = "00020000";
    table.row(3).dayFlags = "00020000";
    markMadeUpDay(table, player, 2);
    EXPECT_EQ(player.callerDayFlags, "02020000");
    EXPECT_EQ(table.row(3).dayFlags, "02020000");
    reopenMadeUpDay(table, player, 2);
    EXPECT_EQ(player.callerDayFlags, "00020000");
    EXPECT_EQ(table.row(3).dayFlags, "00020000");
}

// The sum stops at the largest 32-bit value: 10 below it plus 25 would overflow, so the week stays
// at that value. The day total is cleared so the same points cannot be added twice.
TEST(DayRules, DayFoldsIntoTheWeek) {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::int32_t week, day, weekAfter;
    } cases[] = {{100, 250, 350}, {0, 0, 0}, {kMost - 10, 25, kMost}};
    for (const Case& c : cases) {
        PlayerValues player;
        player.callerWeekScore = c.week;
        player.dayTotal = c.day;
        foldDayIntoWeek(player);
        EXPECT_EQ(player.callerWeekScore, c.weekAfter);
        EXPECT_EQ(player.dayTotal, 0);
    }
}

}  // namespace
}  // namespace dw::test
