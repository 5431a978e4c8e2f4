/*
 * Follows a caller's row through a visit: it is found or set up in the score table, the day's
 * points and played days are folded into it, and the table is sorted again. recordsFor does the
 * first step and leaves table, values and calendar together, and the tests then change the values
 * and call recordDayResult. Rows 1 and 2 hold the champion and the high score, so players start at
 * row 3. In the day flags a '2' marks a played day, with Sunday first.
 */
#include <gtest/gtest.h>

#include "records/caller_row.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

VisitRecords recordsFor(const std::string& caller, ScoreTable table, VisitCalendar calendar = thursdayVisit()) {
    VisitRecords records{calendar, std::move(table), {}};
    // The name must be set before the row is taken, since it is what the table is searched for.
    records.values.playerName = caller;
    takeCallerRow(records.table, records.values, records.calendar);
    return records;
}

TEST(RecordsCallerRow, FoundCallerGetsHisValues) {
    const VisitRecords records = recordsFor("Bob", tableWith({playerRow("Ann", 90, "20000000", 60),
                                                               playerRow("Bob", 40, "02020000", 25)}));
    // Ann has row 3, the first of the players, so Bob is in row 4.
    EXPECT_EQ(records.values.callerRow, 4);
    EXPECT_EQ(records.values.callerWeekScore, 40);
    EXPECT_EQ(records.values.callerBestScore, 25);
    EXPECT_EQ(records.values.callerDayFlags, "02020000");
    EXPECT_EQ(records.values.playerName, "Bob");  // a found name is not padded
}

TEST(RecordsCallerRow, NewCallerSetsUpTheFirstFreeRowInMemory) {
    const VisitCalendar week = thursdayVisit();
    // "Ann" is only the beginning of the name already there, and must not be taken for it.
    const VisitRecords records = recordsFor("Ann", tableWith({playerRow("Anna Smith", 90, "20000000", 60)}));
    EXPECT_EQ(records.values.callerRow, 4);
    // Three letters and 22 blanks fill the 25 characters of the name field.
    EXPECT_EQ(records.values.playerName, "Ann" + std::string(22, ' '));
    EXPECT_EQ(records.values.callerWeekScore, 0);
    EXPECT_EQ(records.values.callerBestScore, 0);
    EXPECT_EQ(records.table.row(4),
              (PlayerRecord{"Ann" + std::string(22, ' '), week.thisWeekStart, 0, 0, week.visitNow, "00000000"}));
}

TEST(RecordsCallerRow, LongNameStaysLongUntilSaved) {
    const VisitRecords records = recordsFor("Bartholomew Fitzgerald-Smythe", tableWith({}));
    EXPECT_EQ(records.values.callerRow, 3);
    // All 29 characters are still there, four more than the field holds.
    EXPECT_EQ(records.table.row(3).name, "Bartholomew Fitzgerald-Smythe");
}

TEST(RecordsCallerRow, ChampionAndHighScoreCopies) {
    ScoreTable table = tableWith({});
    // The week score and the best score differ in both rows, so a copy from the wrong field would
    // show. The champion's score is his week's 700, while the high score takes 9000 from the week
    // and the shown 8000 from the best score.
    table.row(1) = playerRow("Champ", 700, "22222000", 300);
    table.row(2) = playerRow("Holder", 9000, "22222220", 8000);
    PlayerValues values;
    copyChampionAndHighScore(table, values);
    EXPECT_EQ(values.championName, nameField("Champ"));
    EXPECT_EQ(values.championScore, 700);
    EXPECT_EQ(values.topScorerName, nameField("Holder"));
    EXPECT_EQ(values.topScore, 9000);
    EXPECT_EQ(values.topScoreShown, 8000);
}

// The caller's row after the day is recorded, found again in the sorted table.
const PlayerRecord& rowOf(const VisitRecords& records) {
    // The search is needed because sorting may have moved the row: with 140 points Bob passes
    // Ann's 90. The result refers into the given records, which must outlive it.
    return records.table.row(findPlayerRow(records.table, records.values.playerName).row);
}

// When the play ended properly, 40 + 100 gives 140 and the day total goes back to 0, so the same
// points cannot be added twice. When it did not, the week stays at 40 and the total is kept.
TEST(RecordsCallerRow, DayResultFoldsTheDayIntoTheWeek) {
    struct Case {
        PlayEndState playEndState;
        std::int32_t weekScore;
        std::int32_t dayTotalAfter;
    } cases[] = {
        {PlayEndState::LimitReached, 140, 0},
        {PlayEndState::Stopped, 140, 0},
        {PlayEndState::NotEnded, 40, 100},  // carrier lost in a load: the day's points are not added
    };
    for (const Case& c : cases) {
        VisitRecords records = recordsFor("Bob", tableWith({playerRow("Ann", 90, "20000000", 60),
                                                             playerRow("Bob", 40, "02000000", 25)}));
        records.values.dayTotal = 100;
        // Above the 25 in the row, so the save has to carry the new best score over from the
        // values.
        records.values.callerBestScore = 100;
        recordDayResult(records.table, records.values, records.calendar, DayEnd{c.playEndState, 0}, true);
        const VisitCalendar week = thursdayVisit();
        EXPECT_EQ(records.values.dayTotal, c.dayTotalAfter) << static_cast<int>(c.playEndState);
        // Best score, visit time and Thursday's flag are saved in all three cases, even where the
        // points are not added.
        EXPECT_EQ(rowOf(records), (PlayerRecord{nameField("Bob"), week.thisWeekStart, c.weekScore, 100,
                                                week.visitNow, "02002000"}))
            << static_cast<int>(c.playEndState);
        EXPECT_EQ(records.values.playerName, nameField("Bob"));
    }
}

TEST(RecordsCallerRow, DayResultSortsTheCallerIntoPlace) {
    VisitRecords records = recordsFor("Bob", tableWith({playerRow("Ann", 90, "20000000", 60),
                                                         playerRow("Bob", 40, "02000000", 25)}));
    // 40 + 51 makes 91, one point more than Ann, which is just enough to change places.
    records.values.dayTotal = 51;
    recordDayResult(records.table, records.values, records.calendar, DayEnd{PlayEndState::Stopped, 0}, true);
    EXPECT_EQ(records.table.row(3).name, nameField("Bob"));
    EXPECT_EQ(records.table.row(3).weekScore, 91);
    EXPECT_EQ(records.table.row(4).name, nameField("Ann"));
}

TEST(RecordsCallerRow, HighScoreReplacedOnlyByAHigherWeek) {
    const VisitCalendar week = thursdayVisit();
    // Added to Bob's 40 these give 99, 100 and 101, one below, equal to and one above the record
    // of 100.
    for (const std::int32_t dayTotal : {59, 60, 61}) {
        ScoreTable table = tableWith({playerRow("Bob", 40, "02000000", 25)});
        const PlayerRecord holder{nameField("Holder"), 35069.5, 100, 100, 35069.5, "22222220"};
        table.row(2) = holder;
        VisitRecords records = recordsFor("Bob", table);
        records.values.dayTotal = dayTotal;
        recordDayResult(records.table, records.values, records.calendar, DayEnd{PlayEndState::LimitReached, 0}, true);
        if (dayTotal <= 60) {
            EXPECT_EQ(records.table.row(2), holder) << dayTotal;  // 100 equals the record: it stays
        } else {
            // The new record row is no plain copy of Bob's row: the week's start fills both date
            // fields, the week's 101 stands in both scores, and the seven days are marked as
            // played.
            EXPECT_EQ(records.table.row(2), (PlayerRecord{nameField("Bob"), week.thisWeekStart, 101, 101,
                                                          week.thisWeekStart, "22222220"}));
        }
    }
}

// The missed day counts from 1 for Sunday, while the flags are a string that starts at 0. Day 4 is
// therefore the fourth character, Wednesday: "22200000" becomes "22220200" once Friday is marked
// as well. A missed day of 0 marks nothing but today.
TEST(RecordsCallerRow, DayFlagsAfterTheSave) {
    const VisitCalendar friday = visitCalendar(DateTime{2026, 12, 18, 20, 0, 0, 0});
    struct Case {
        const char* rowFlags;
        int missedDay;
        const char* saved;
    } cases[] = {
        {"00000000", 0, "00000200"},  // today (Friday) only
        {"22200000", 4, "22220200"},  // a missed Wednesday played on a Friday
        {"22220000", 4, "22220200"},  // the missed day already marked stays
        {"20000200", 0, "20000200"},  // today already marked
    };
    for (const Case& c : cases) {
        VisitRecords records =
            recordsFor("Bob", tableWith({playerRow("Bob", 40, c.rowFlags)}), friday);
        recordDayResult(records.table, records.values, friday, DayEnd{PlayEndState::Stopped, c.missedDay}, true);
        EXPECT_EQ(rowOf(records).dayFlags, c.saved) << c.rowFlags << " " << c.missedDay;
    }
}

TEST(RecordsCallerRow, DaysPlayedThisVisitAreKept) {
    // A day marked in the working flags (an earlier made-up day of this
    // call) is kept even when the reloaded row does not have it.
    VisitRecords records = recordsFor("Bob", tableWith({playerRow("Bob", 40, "20000000")}));
    // The row brings Sunday, these flags add Monday and Thursday, and missed day 3 adds Tuesday,
    // which makes "22202000".
    records.values.callerDayFlags = "22002000";
    recordDayResult(records.table, records.values, records.calendar, DayEnd{PlayEndState::Stopped, 3}, true);
    EXPECT_EQ(rowOf(records).dayFlags, "22202000");
}

// The result is the union of both sides over the first seven characters. The eighth is not merged,
// so "00000002" adds nothing. "2" and "02" show that strings of unequal length are allowed and
// that the target is filled with zeros to eight characters.
TEST(RecordsCallerRow, MergeOnlyAddsPlayedDays) {
    const struct {
        const char* into;
        const char* from;
        const char* merged;
    } cases[] = {
        {"02000000", "00002000", "02002000"},  // a day of each side's
        {"22222220", "00000000", "22222220"},  // nothing played in from takes nothing away
        {"00002000", "00002000", "00002000"},
        {"00000000", "00000002", "00000000"},  // only the seven days of the week
        {"2", "02", "22000000"},               // a short row is widened
    };
    for (const auto& c : cases) {
        // A copy is needed because the merge changes its first argument in place.
        std::string flags = c.into;
        mergePlayedDays(flags, c.from);
        EXPECT_EQ(flags, c.merged) << c.into << " + " << c.from;
    }
}

TEST(RecordsCallerRow, CallerTakingRow75StartsWithHisOwnDays) {
    ScoreTable table = tableWith({});
    // Fills the 73 player rows with falling scores from 997 down to 925, so no row is free and the
    // newcomer has to take the last one.
    for (int r = 3; r <= 75; ++r) table.row(r) = playerRow("Player " + std::to_string(r), 1000 - r, "22220000");
    VisitRecords records = recordsFor("Stranger", table);
    ASSERT_EQ(records.values.callerRow, 75);
    records.values.dayTotal = 5;
    // At the save the reload brings back the other player's row 75.
    records.table.row(75) = playerRow("Player 75", 925, "22220000");
    recordDayResult(records.table, records.values, records.calendar, DayEnd{PlayEndState::Stopped, 0}, false);
    EXPECT_EQ(records.table.row(75).name, nameField("Stranger"));
    // Only Thursday is marked. Merging the reloaded row's flags would have given the stranger the
    // other player's four days as well.
    EXPECT_EQ(records.table.row(75).dayFlags, "00002000");
    // The five points start from nothing, not from the 925 in the reloaded row, and as the lowest
    // score they stay in row 75 after sorting.
    EXPECT_EQ(records.table.row(75).weekScore, 5);
}

}  // namespace
}  // namespace dw::test
