/*
 * Checks the score board, which scoreBoardLines builds as nineteen lines of text and showScores
 * paints on the screen. The ASCII form is plain, while the ANSI form carries @X colour codes
 * inside the same layout. Expected boards are put together by hand from small helpers, so a change
 * of width or wording shows up here. Row 1 of the table supplies the fresh board's champion, row 2
 * holds the highest score and rows 3 to 12 are the ten players listed. The last tests cover names
 * that are too long or that contain control bytes or @ signs.
 */
#include <gtest/gtest.h>

#include "screens/score_board.h"
#include "support/open_kit.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

const std::string V = "\xB3";  // the frame's side

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string rule(int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); }
// The five column widths and four joints add up to 76 (27 + 12 + 16 + 8 + 9 + 4), the same as the
// unbroken rules at the top and bottom. With the two corners a line is 78 wide.
std::string columns(const std::string& joint) {
    return rule(27) + joint + rule(12) + joint + rule(16) + joint + rule(8) + joint + rule(9);
}

const std::string kTitle = "     D U C T W R I G H T     ";

// The board of a freshly created file, plain: what the bulletin holds.
std::vector<std::string> freshPlainBoard() {
    // Names are padded to 25 characters, which is where the 15 blanks after "No One Yet" come
    // from. The second number in sums such as 15 + 21 is the gap that follows the name. The
    // champion's week, 12/6, is the one before the current week of 12/13.
    std::vector<std::string> board = {
        "\xDA" + rule(76) + "\xBF",
        V + "    Last Week's Champ   " + kTitle + "      Highest Score    " + V,
        V + " No One Yet" + sp(15 + 21) + "No One Yet" + sp(15 + 4) + V,
        V + " With  0  Points !" + sp(29) + "With  0  Points !" + sp(12) + V,
        V + " On Week Of 12/6/2026 " + sp(25) + "Week Of 12/13/2026" + sp(11) + V,
        "\xC3" + columns("\xC2") + "\xB4",
        V + "  Player's Name            " + V + "  Last On!  " + V + "     Scores     " + V + "No.Days " + V +
            " Average " + V,
        "\xC3" + columns("\xC5") + "\xB4",
    };
    for (int i = 0; i < 10; ++i) {
        // Player rows end in one blank after the frame, so they are 79 wide, where the other lines
        // are 78.
        board.push_back(V + " No One Yet" + sp(15) + " " + V + " 12/13/2026 " + V + sp(13) + " 0 " + V + sp(5) +
                        " 0 " + V + sp(6) + " 0 " + V + " ");
    }
    board.push_back("\xC0" + columns("\xC1") + "\xD9");
    return board;
}

std::vector<std::string> freshBoard(ScoreBoardMode mode) {
    const VisitCalendar week = thursdayVisit();
    const ScoreTable table = blankTable(week.thisWeekStart, week.thisWeekStart);
    return scoreBoardLines(mode, table.row(1).name, table.row(1).weekScore, table, week.thisWeekStart);
}

TEST(RecordsScoreBoard, FreshFilePlainBoard) {
    EXPECT_EQ(freshBoard(ScoreBoardMode::AsciiBulletin), freshPlainBoard());
}

TEST(RecordsScoreBoard, ColourBoardWithPlayers) {
    const VisitCalendar week = thursdayVisit();
    ScoreTable table = tableWith({playerRow("Ann Smith", 1000, "20202002"),  // day 8 does not count
                                  playerRow("Bob", 50, "00000000")});
    // The day number 35069.5 appears as 1/5/1996, so the half day is dropped. The date belongs to
    // the record itself and has nothing to do with the current week.
    table.row(2) = PlayerRecord{nameField("Zed Record"), 35069.5, 98765, 98765, 35069.5, "22222220"};
    table.row(13) = playerRow("Eleventh", 1, "20000000");  // never shown
    const std::vector<std::string> board =
        scoreBoardLines(ScoreBoardMode::AnsiBulletin, nameField("Champ"), 1234, table, week.thisWeekStart);

    const std::string F = "@X05";
    std::vector<std::string> expected = {
        F + "\xDA" + rule(76) + "\xBF",
        F + V + "@X5E    Last Week's Champ   @X5F" + kTitle + "@X5E      Highest Score    " + F + V,
        F + V + "@X0E Champ" + sp(20 + 21) + "Zed Record" + sp(15 + 4) + F + V,
        F + V + "@X0E With  1234  Points !" + sp(26) + "With  98765  Points !" + sp(8) + F + V,
        F + V + "@X0E On Week Of 12/6/2026 " + sp(25) + "Week Of  1/5/1996 " + sp(11) + F + V,
        F + "\xC3" + columns("\xC2") + F + "\xB4",
        F + V + "@X5E  Player's Name            " + F + V + "@X5E  Last On!  " + F + V + "@X5E     Scores     " + F +
            V + "@X5ENo.Days " + F + V + "@X5E Average " + F + V,
        F + "\xC3" + columns("\xC5") + "\xB4",
        F + V + " @X0CAnn Smith" + sp(16) + " " + F + V + " @X0B12/17/2026" + F + " " + V + sp(10) + "@X0D 1000" +
            F + " " + V + sp(5) + "@X0A 3" + F + " " + V + sp(4) + "@X0E 333 " + F + V + " ",
        F + V + " @X0CBob" + sp(22) + " " + F + V + " @X0B12/17/2026" + F + " " + V + sp(12) + "@X0D 50" + F + " " +
            V + sp(5) + "@X0A 0" + F + " " + V + sp(5) + "@X0E 50 " + F + V + " ",
    };
    // Two of the ten places are taken by Ann and Bob, so eight blank rows follow. Row 13 would be
    // the eleventh place.
    for (int i = 0; i < 8; ++i) {
        expected.push_back(F + V + " @X0CNo One Yet" + sp(15) + " " + F + V + " @X0B12/13/2026" + F + " " + V + sp(13) +
                           "@X0D 0" + F + " " + V + sp(5) + "@X0A 0" + F + " " + V + sp(6) + "@X0E 0 " + F + V + " ");
    }
    expected.push_back(F + "\xC0" + columns("\xC1") + "\xD9");
    EXPECT_EQ(board, expected);
}

TEST(RecordsScoreBoard, Averages) {
    struct Case {
        std::int32_t score;
        const char* flags;
        // The average is the score divided by the days marked, with the fraction cut off: 1000
        // over three days gives 333. The limit of seven shows in the fourth case, where 7 / 7 = 1
        // but 7 / 8 would give 0.
        const char* average;  // right-aligned in eight, then a blank
    } cases[] = {
        {1000, "22200000", "     333 "},
        {1000, "00000000", "    1000 "},  // no day played: the score itself
        {0, "22222220", "       0 "},
        {7, "22222222", "       1 "},      // seven days at most
        {-50, "20000000", "     -50 "},
    };
    for (const Case& c : cases) {
        const VisitCalendar week = thursdayVisit();
        const ScoreTable table = tableWith({playerRow("Ann", c.score, c.flags)});
        const std::string line =
            scoreBoardLines(ScoreBoardMode::AsciiBulletin, "", 0, table, week.thisWeekStart)[8];
        // The last twelve characters are the frame, the nine-wide average, the frame again and the
        // closing blank. Index 8 is the first player row, after eight heading lines.
        EXPECT_EQ(line.substr(line.size() - 12), V + c.average + V + " ") << c.score << " " << c.flags;
    }
}

TEST(RecordsScoreBoard, LongNameRunsPastTheFrame) {
    const VisitCalendar week = thursdayVisit();
    ScoreTable table = tableWith({});
    // Set directly, without nameField, so the name keeps its full 29 characters.
    table.row(3).name = "Bartholomew Fitzgerald-Smythe";
    const std::vector<std::string> board =
        scoreBoardLines(ScoreBoardMode::AsciiBulletin, "", 0, table, week.thisWeekStart);
    EXPECT_EQ(board[8].substr(0, 34), V + " Bartholomew Fitzgerald-Smythe " + V + " ");
    // A normal row has 79 characters. The name is 4 longer than its 25-wide field and pushes the
    // rest of its row along by that much, while the next row stays as it was.
    EXPECT_EQ(board[8].size(), 83u);
    EXPECT_EQ(board[9], freshPlainBoard()[9]);
}

// Rows stored with control bytes in their names (an old drop file's
// ESC]0;...BEL or ESC[2J) reach no caller and no bulletin raw.
TEST(RecordsScoreBoard, ControlBytesInStoredNamesAreBlanks) {
    const VisitCalendar week = thursdayVisit();
    ScoreTable table = tableWith({});
    // The escape, bell, delete and 0x01 bytes each become one blank, and the printable rest of a
    // sequence, such as "[2J", stays as text. Because bytes are swapped one for one, the
    // 17-character name still pads out to 25 and the columns hold.
    table.row(3).name = nameField("\x1b]0;Owned\x07 \x1b[2J\x7f\x01");
    table.row(2).name = nameField("\x1b[2JHigh");
    const std::string stored = table.row(3).name;
    const std::vector<std::string> board =
        scoreBoardLines(ScoreBoardMode::AsciiBulletin, nameField("\x1b[5mChamp"), 0, table, week.thisWeekStart);
    EXPECT_EQ(board[2], V + "  [5mChamp" + sp(16 + 21) + " [2JHigh" + sp(17 + 4) + V);
    EXPECT_EQ(board[8].substr(0, 29), V + "  ]0;Owned   [2J  " + sp(9) + V);
    EXPECT_EQ(table.row(3).name, stored);  // the file keeps its bytes
}

TEST(RecordsScoreBoard, ScreenModeClearsAndPaintsNineteenRows) {
    SimulatedPlatform machine;
    Kit kit(machine);
    openKit(kit, remoteCaller());
    const VisitCalendar week = thursdayVisit();
    VisitRecords records{week, blankTable(week.thisWeekStart, week.thisWeekStart), {}};
    records.values.championName = records.table.row(1).name;
    kit.kitLocate(24, 1);
    // Text on row 24 lies below the painted rows, so painting the board alone would not remove it.
    kit.kitPrint("left over");
    machine.clearCallerReceived();
    showScores(kit, records);

    // These 14 bytes reset the colour, clear the screen and home the cursor. The reset goes first,
    // so the screen is not cleared in a colour left over from before.
    EXPECT_EQ(machine.callerReceived().substr(0, 14), "\x1b[0m\x1b[2J\x1b[1;1H");
    const std::vector<std::string> plain = freshPlainBoard();
    for (int r = 1; r <= 19; ++r) {
        const std::string& line = plain[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(screenRow(kit.localVideo(), r, 1, static_cast<int>(line.size())), line) << r;
    }
    EXPECT_EQ(screenRow(kit.localVideo(), 20), sp(80));
    struct Cell {
        int row, column, attribute;
    } cells[] = {
        {1, 1, 0x05},  {2, 2, 0x5E},  {2, 26, 0x5F}, {2, 55, 0x5E}, {2, 78, 0x05}, {3, 3, 0x0E},
        {9, 2, 0x05},  {9, 3, 0x0C},  {9, 28, 0x0C}, {9, 29, 0x05}, {9, 31, 0x0B}, {9, 41, 0x05},
        {9, 56, 0x0D}, {9, 59, 0x05}, {9, 66, 0x0A}, {9, 75, 0x0E}, {9, 77, 0x0E}, {9, 78, 0x05},
        {9, 79, 0x05},
    };
    for (const Cell& c : cells) {
        EXPECT_EQ(kit.localVideo().at(c.row, c.column).attribute, c.attribute) << c.row << "," << c.column;
    }
}

// A caller's "@", also one that looks like a code, is shown where it was
// typed, and the columns after it stay in place; the bulletins keep the bytes.
TEST(RecordsScoreBoard, AtSignsInNamesShowOnTheScreen) {
    SimulatedPlatform machine;
    Kit kit(machine);
    openKit(kit, remoteCaller());
    const VisitCalendar week = thursdayVisit();
    // "@X4F" at the start of the second name has the form of a full colour code. If it were
    // obeyed, four characters would vanish and the rest of the row would move left.
    VisitRecords records{week, tableWith({playerRow("Ann @home X@y", 25, "00020000"),
                                          playerRow("@X4Fred @", 20, "00020000")}),
                         {}};
    records.table.row(2).name = nameField("@@Hi");
    records.values.championName = nameField("Bo@X0C");
    showScores(kit, records);
    // The row is checked across all 80 columns, so a lost or doubled @ in either name would show
    // as a shift.
    EXPECT_EQ(screenRow(kit.localVideo(), 3), V + " Bo@X0C" + sp(40) + "@@Hi" + sp(25) + V + sp(2));
    EXPECT_EQ(screenRow(kit.localVideo(), 9, 1, 42), V + " Ann @home X@y" + sp(12) + " " + V + " 12/17/2026 " + V);
    EXPECT_EQ(screenRow(kit.localVideo(), 10, 1, 42), V + " @X4Fred @" + sp(16) + " " + V + " 12/17/2026 " + V);
    EXPECT_EQ(kit.localVideo().at(10, 3).attribute, 0x0C);  // the name's own colour, not its "code"

    const std::vector<std::string> plain =
        scoreBoardLines(ScoreBoardMode::AsciiBulletin, records.values.championName, 0, records.table,
                        week.thisWeekStart);
    // Both bulletin forms carry the name just as it was typed, with no extra characters for its @
    // signs.
    EXPECT_EQ(plain[8].substr(0, 30), V + " Ann @home X@y" + sp(12) + " " + V + " ");
    const std::vector<std::string> coded =
        scoreBoardLines(ScoreBoardMode::AnsiBulletin, records.values.championName, 0, records.table,
                        week.thisWeekStart);
    EXPECT_EQ(coded[8].substr(0, 36), "@X05" + V + " @X0CAnn @home X@y" + sp(12) + " ");
}

}  // namespace
}  // namespace dw::test
