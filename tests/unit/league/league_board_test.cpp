// The league board: who ranks where, and its lines byte for byte.
#include <gtest/gtest.h>

#include "league/league_board.h"
#include "records/serial_date.h"
#include "support/league_fixture.h"

namespace dw {
namespace {

using test::TestLeague;

constexpr std::int64_t kWeek = 46011;  // Sunday 20 December 2025

// Builds a state as if the messages had come in as files: each is signed with the key the league
// holds for its sender, and the sequence, the signed bytes and the message go in together. A
// sender therefore has to be one of the addresses the league was made with.
LeagueState stateOf(const TestLeague& league, const std::vector<LeagueMessage>& messages) {
    LeagueState state;
    for (const LeagueMessage& m : messages) takeStanding(state, {m.sequence, league.signedBy(m.from, m), m});
    return state;
}

// "\xC4" is the horizontal line of code page 437, one byte to a column, so the lengths in these
// tests are widths on the screen too.
std::string bar(int n) { return std::string(static_cast<std::size_t>(n), '\xC4'); }

TEST(LeagueBoard, RanksPlayersAcrossBbsesAndBbsesByTheirBest) {
    const TestLeague league({"21:1/101", "21:1/102", "21:1/103"});
    LeagueMessage old = TestLeague::standing("21:1/103", 4, kWeek - 7, {{2000, "Old Timer"}}, "Gamma");
    LeagueMessage alpha = TestLeague::standing("21:1/101", 9, kWeek, {{900, "Ann"}, {100, "Cy"}}, "Alpha");
    // The champion a BBS names in its own file is a rival for Gamma's 2000 from last week, and
    // loses with 1500. A week later Dee's 1500 is no longer looked at: Alpha's file is then last
    // week's, and Ann's 900 in it wins.
    alpha.standing.champion = {1500, "Dee"};
    const LeagueMessage beta = TestLeague::standing("21:1/102", 3, kWeek, {{900, "Al"}, {400, "Bo"}}, "Beta");
    const LeagueRanking ranking = rankLeague(stateOf(league, {old, alpha, beta}), kWeek);
    // Al and Ann tie at 900, and Al comes first although his address, his BBS name and his place
    // in the input all sort after hers. Old Timer's 2000 is absent because his file is for another
    // week.
    const std::vector<LeagueEntry> players{{900, "Al", "Beta", "21:1/102"},
                                           {900, "Ann", "Alpha", "21:1/101"},
                                           {400, "Bo", "Beta", "21:1/102"},
                                           {100, "Cy", "Alpha", "21:1/101"}};
    EXPECT_EQ(ranking.players, players);
    // Each BBS appears once, with its best player only, so the first two players' entries serve as
    // the whole list. Gamma, with no file for this week, has no row.
    const std::vector<LeagueEntry> bbses{players[0], players[1]};
    EXPECT_EQ(ranking.bbses, bbses);
    // Last week's files count for the champion only, against this week's files' own champions.
    ASSERT_TRUE(ranking.champion);
    EXPECT_EQ(*ranking.champion, (LeagueEntry{2000, "Old Timer", "Gamma", "21:1/103"}));
    // A week later Alpha's week is last week's; Gamma's, two weeks back, counts for nothing.
    EXPECT_EQ(*rankLeague(stateOf(league, {old, alpha}), kWeek + 7).champion,
              (LeagueEntry{900, "Ann", "Alpha", "21:1/101"}));
}

TEST(LeagueBoard, PlainLinesByteForByte) {
    const TestLeague league;
    const LeagueMessage alpha = TestLeague::standing("21:1/101", 9, kWeek, {{1250, "Ann Smith"}}, "Alpha BBS");
    const std::vector<std::string> lines =
        leagueBoardLines(LeagueBoardForm::Plain, "Pipe League", rankLeague(stateOf(league, {alpha}), kWeek), kWeek);
    // An ASSERT, since the fixed indexes below, up to 21, would read past the end of a shorter
    // board.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kLeagueBoardLines));
    EXPECT_EQ(lines[0], "\xDA" + bar(76) + "\xBF");
    EXPECT_EQ(lines[1], "\xB3 Pipe League" + std::string(38, ' ') + "Week Of " + serialDateText(kWeek) +
                            std::string(8, ' ') + "\xB3");
    EXPECT_EQ(lines[2], "\xB3 Last Week's Champ: No One Yet" + std::string(46, ' ') + "\xB3");
    // The four columns are 4, 27, 33 and 9 wide: 73, and with five borders the 78 of each line.
    EXPECT_EQ(lines[3], "\xC3" + bar(4) + "\xC2" + bar(27) + "\xC2" + bar(33) + "\xC2" + bar(9) + "\xB4");
    EXPECT_EQ(lines[4], "\xB3No. \xB3 Player's Name" + std::string(13, ' ') + "\xB3 BBS" + std::string(29, ' ') +
                            "\xB3  Points \xB3");
    EXPECT_EQ(lines[5], "\xB3  1 \xB3 Ann Smith" + std::string(17, ' ') + "\xB3 Alpha BBS" + std::string(23, ' ') +
                            "\xB3    1250 \xB3");
    // With one player the second row is drawn blank, borders and all, so the BBS table's heading
    // stays at index 16 however few have played.
    EXPECT_EQ(lines[6], "\xB3    \xB3" + std::string(27, ' ') + "\xB3" + std::string(33, ' ') + "\xB3" +
                            std::string(9, ' ') + "\xB3");
    EXPECT_EQ(lines[16], "\xB3No. \xB3 BBS" + std::string(23, ' ') + "\xB3 Best Player" + std::string(21, ' ') +
                             "\xB3  Points \xB3");
    EXPECT_EQ(lines[17], "\xB3  1 \xB3 Alpha BBS" + std::string(17, ' ') + "\xB3 Ann Smith" + std::string(23, ' ') +
                             "\xB3    1250 \xB3");
    EXPECT_EQ(lines[21], "\xC0" + bar(4) + "\xC1" + bar(27) + "\xC1" + bar(33) + "\xC1" + bar(9) + "\xD9");
    for (const std::string& line : lines) EXPECT_EQ(line.size(), 78U) << line;
}

TEST(LeagueBoard, ColourCodesOnlyInTheColouredForm) {
    const TestLeague league;
    const LeagueMessage sly = TestLeague::standing("21:1/101", 1, kWeek, {{5, "@X1FSly"}}, "@X4FBBS");
    const LeagueRanking named = rankLeague(stateOf(league, {sly}), kWeek);
    // Remote names that hold colour codes come out with a small "x" and count as plain text: "
    // @x1FSly" is 8 columns and takes 19 spaces to fill 27. The board's own "@X" codes take no
    // width.
    EXPECT_EQ(leagueBoardLines(LeagueBoardForm::CodedBulletin, "L", named, kWeek)[5],
              "@X05\xB3@X0E  1 @X05\xB3@X0C @x1FSly" + std::string(19, ' ') + "@X05\xB3@X0B @x4FBBS" +
                  std::string(25, ' ') + "@X05\xB3@X0D       5 @X05\xB3");
    // An empty state still gives a whole board. It also keeps the search for "@X" below honest, as
    // the plain form leaves such text in a name untouched.
    const LeagueRanking ranking = rankLeague({}, kWeek);
    const std::vector<std::string> coloured = leagueBoardLines(LeagueBoardForm::CodedBulletin, "L", ranking, kWeek);
    // The nine bytes are the border's code (4), the border (1) and the title's own code (4).
    EXPECT_EQ(coloured[1].substr(0, 9), "@X05\xB3@X5E");
    for (const std::string& line : leagueBoardLines(LeagueBoardForm::Plain, "L", ranking, kWeek)) {
        EXPECT_EQ(line.find("@X"), std::string::npos);
    }
}

// A remote name's "@" in each form: kept in the plain bulletin, "@X" made
// "@x" in the coded one (a BBS shows its codes), doubled for the screen's
// printer, which shows one; the cells keep their widths as shown.
TEST(LeagueBoard, AtSignsInNamesByForm) {
    const TestLeague league;
    // The name has an "@" before a letter and one before "Y1F", neither of them "@X", so the coded
    // bulletin must leave both alone while the screen form doubles both.
    const LeagueMessage sly = TestLeague::standing("21:1/101", 1, kWeek, {{5, "Ann @home X@Y1F"}}, "@BBS");
    const LeagueRanking ranking = rankLeague(stateOf(league, {sly}), kWeek);
    // The name's 15 characters and a leading space need 11 more to fill 27 in each form. Doubling
    // makes the screen's string two bytes longer, but its padding stays 11, because width is
    // counted before the doubling shows.
    const std::string tail = std::string(25, ' ') + "\xB3       5 \xB3";
    const std::string f = "@X05\xB3";
    const struct {
        LeagueBoardForm form;
        std::string row;
    } cases[] = {
        {LeagueBoardForm::Plain, "\xB3  1 \xB3 Ann @home X@Y1F" + std::string(11, ' ') + "\xB3 @BBS   " + tail},
        {LeagueBoardForm::CodedBulletin, f + "@X0E  1 " + f + "@X0C Ann @home X@Y1F" + std::string(11, ' ') + f +
                                             "@X0B @BBS   " + std::string(25, ' ') + f + "@X0D       5 " + f},
        {LeagueBoardForm::Screen, f + "@X0E  1 " + f + "@X0C Ann @@home X@@Y1F" + std::string(11, ' ') + f +
                                      "@X0B @@BBS   " + std::string(25, ' ') + f + "@X0D       5 " + f},
    };
    for (const auto& c : cases) EXPECT_EQ(leagueBoardLines(c.form, "L", ranking, kWeek)[5], c.row);
    const LeagueMessage coded = TestLeague::standing("21:1/101", 1, kWeek, {{5, "@X1FSly"}}, "B");
    // The first 14 bytes are border, rank cell (4), border and the 8 of " @X1FSly": the plain form
    // keeps even a real code as it came.
    EXPECT_EQ(leagueBoardLines(LeagueBoardForm::Plain, "L", rankLeague(stateOf(league, {coded}), kWeek), kWeek)[5]
                  .substr(0, 14),
              "\xB3  1 \xB3 @X1FSly");
}

}  // namespace
}  // namespace dw
