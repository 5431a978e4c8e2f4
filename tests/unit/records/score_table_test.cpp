/*
 * Checks how the score table is searched, sorted and turned into a new week's table. Players
 * occupy rows 3 to 75, while row 1 holds the champion and row 2 the record, and neither takes part
 * in the search or the sort. A row is free when its name begins with "No One", whatever its score.
 * The search ends at the first free row, and the new week takes its champion from row 3, so both
 * depend on the order of the rows.
 */
#include <gtest/gtest.h>

#include "records/score_table.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

// The three players fill rows 3 to 5, so a caller who is not found gets row 6. The whole
// 25-character name field has to match, which keeps Ann from taking Anna Smith's row.
TEST(RecordsScoreTable, FindPlayerRow) {
    const ScoreTable table = tableWith({playerRow("Anna Smith", 50, "00002000"), playerRow("Bob", 40, "00002000"),
                                        playerRow("Bartholomew Fitzgerald-Sm", 30, "00002000")});
    struct Case {
        const char* caller;
        int row;
        bool found;
    } cases[] = {
        {"Bob", 4, true},
        {"Anna Smith", 3, true},
        {"Ann", 6, false},         // Anna Smith's row is not hers: the first free row
        {"bob", 6, false},         // case counts
        {"Bartholomew Fitzgerald-Smythe", 5, true},  // found by its first 25 characters
        {"No One Yet", 6, false},  // a "No One" name is never found
    };
    for (const Case& c : cases) {
        const RowSearch search = findPlayerRow(table, c.caller);
        EXPECT_EQ(search.row, c.row) << c.caller;
        EXPECT_EQ(search.found, c.found) << c.caller;
    }
}

// Carol stands in row 4, but the search stops at the free row 3 and reports her as not found. The
// 90 points there do not matter.
TEST(RecordsScoreTable, RowNamedNoOneCountsAsFree) {
    // A player saved under a "No One" name ends the search at that row.
    ScoreTable table = tableWith({playerRow("No One Else", 90, "20000000"), playerRow("Carol", 10, "20000000")});
    EXPECT_TRUE(isFreeRow(table.row(3)));
    EXPECT_FALSE(isFreeRow(playerRow("no one", 0, "00000000")));
    const RowSearch carol = findPlayerRow(table, "Carol");
    EXPECT_EQ(carol.row, 3);
    EXPECT_FALSE(carol.found);
}

// With no free row left, a stranger is also given row 75. The row number is then the same as for
// Player 75, and only the found flag tells the two apart.
TEST(RecordsScoreTable, FullTableGivesRow75) {
    ScoreTable table = tableWith({});
    for (int r = 3; r <= 75; ++r) table.row(r) = playerRow("Player " + std::to_string(r), 100 - r, "20000000");
    EXPECT_EQ(findPlayerRow(table, "Player 75").row, 75);
    EXPECT_TRUE(findPlayerRow(table, "Player 75").found);
    const RowSearch stranger = findPlayerRow(table, "Stranger");
    EXPECT_EQ(stranger.row, 75);
    EXPECT_FALSE(stranger.found);
}

// Players with equal scores keep their earlier order: the four with 10 points stay as they were
// entered, and Late Riser comes up from row 75 to follow the third.
TEST(RecordsScoreTable, SortIsStableHighestFirst) {
    ScoreTable table = tableWith({playerRow("First Ten", 10, "20000000"), playerRow("Low", 5, "20000000"),
                                  playerRow("Second Ten", 10, "02000000"), playerRow("High", 70, "00200000"),
                                  playerRow("Third Ten", 10, "00020000")});
    table.row(75) = playerRow("Late Riser", 10, "00002000");  // behind 69 free rows
    const ScoreTable before = table;
    sortPlayerRows(table);
    const char* order[] = {"High", "First Ten", "Second Ten", "Third Ten", "Late Riser", "Low"};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(table.row(3 + i).name, nameField(order[i])) << i;
    for (int r = 9; r <= 75; ++r) EXPECT_TRUE(isFreeRow(table.row(r))) << r;
    // Rows move whole, and rows 1 and 2 stay.
    EXPECT_EQ(table.row(3), before.row(6));
    EXPECT_EQ(table.row(1), before.row(1));
    EXPECT_EQ(table.row(2), before.row(2));
}

// Free rows sort as 0 points, so -5 falls behind them to the very last row.
TEST(RecordsScoreTable, SortPutsNegativeScoresBehindFreeRows) {
    ScoreTable table = tableWith({playerRow("Minus", -5, "20000000"), playerRow("Plus", 5, "20000000")});
    sortPlayerRows(table);
    EXPECT_EQ(table.row(3).name, nameField("Plus"));
    EXPECT_EQ(table.row(75).name, nameField("Minus"));
}

// The leader's row moves to row 1 with new dates but the same scores and flags, and the old
// champion is dropped. Row 2 is carried over whole, old dates included.
TEST(RecordsScoreTable, NewWeekTable) {
    ScoreTable old = tableWith({playerRow("Leader", 900, "22222000", 400), playerRow("Second", 800, "22000000")});
    old.row(1) = playerRow("Old Champ", 5, "20000000");
    old.row(2) = PlayerRecord{nameField("Record Holder"), 35069.5, 9000, 9000, 35069.5, "22222220"};
    const ScoreTable fresh = newWeekTable(old, 46376.25, 46377.5);
    EXPECT_EQ(fresh.row(1), (PlayerRecord{nameField("Leader"), 46376.25, 900, 400, 46377.5, "22222000"}));
    EXPECT_EQ(fresh.row(2), old.row(2));
    for (int r = 3; r <= 75; ++r) EXPECT_EQ(fresh.row(r), blankRecord(46376.25, 46377.5)) << r;
}

}  // namespace
}  // namespace dw::test
