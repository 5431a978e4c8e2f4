#include <gtest/gtest.h>

#include <algorithm>

#include "screens/score_board.h"
#include "support/visit_run.h"

namespace dw::test {
namespace {

const std::string kJohn = "John Smith               ";  // the name as the file keeps it

// 17 December 2026 is a Thursday: weekday 5.
TEST(Visit, NewPlayerPlaysTwoLoadsAndSeesTheScores) {
    Node node;
    const auto keys = join({{"3"}, loadKeys({"B0", "C1"}), {"y"}, loadKeys({"J9"}), {"n", "y", " "}});
    EXPECT_EQ(node.call(keys), 0);

    EXPECT_EQ(node.count("Play Another One? "), 2u);
    EXPECT_EQ(node.count("Game  2 of 3 "), 2u);  // the second load, and the panel redrawn at the end
    EXPECT_EQ(node.count("@X"), 0u);  // every colour code was turned into ANSI
    EXPECT_EQ(node.count("WANT TO SEE THE SCORES?"), 1u);
    EXPECT_EQ(node.count("Ned Vantrel thanks you for playing Ductwright."), 1u);

    ASSERT_EQ(node.machine.files.at(kDataFileName).size(), 75u * 57u);
    const ScoreTable table = node.table();
    const PlayerRecord& row = table.row(3);
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");
    // The pieces laid at B0, C1 and J9 never meet the fluid: both loads
    // score nothing, so the week and the best are 0 and the week's leader
    // in row 2 stays nobody.
    EXPECT_EQ(row.weekScore, 0);
    EXPECT_EQ(row.bestScore, 0);
    EXPECT_EQ(table.row(4).name.substr(0, 10), "No One Yet");
    EXPECT_EQ(table.row(2).name, "No One Yet               ");
    EXPECT_EQ(table.row(2).weekScore, 0);

    // Both bulletins, 19 lines each, match the file.
    for (const char* bulletin : {"DUCTW.ASC", "DUCTW.ANS"}) {
        const std::string& text = node.machine.files.at(bulletin);
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, 19u) << bulletin;
        EXPECT_NE(text.find("John Smith"), std::string::npos) << bulletin;
    }
}

TEST(Visit, SecondCallTheSameDayIsOfferedOnlyTheScores) {
    Node node;
    node.call(join({{"3"}, loadKeys({"B0"}), {"n", "n"}}));
    const ScoreTable before = node.table();

    // Monday to Wednesday are open, so a missed day is offered first.
    EXPECT_EQ(node.call({"n", "n"}), 0);
    EXPECT_EQ(node.count("SORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN "), 1u);
    EXPECT_EQ(node.count("          Want to play a missed day ?           "), 1u);
    EXPECT_EQ(node.count("\x1b[18;18H"), 1u);  // the scores prompt under the offer
    EXPECT_EQ(node.table(), before);            // nothing was written
}

TEST(Visit, SundayCallerWithTodayPlayedIsToldSo) {
    Node node(DateTime{2026, 12, 20, 9, 0, 0, 0});  // a Sunday
    node.call(join({{"3"}, loadKeys({"B0"}), {"n", "n"}}));
    EXPECT_EQ(node.call({"n"}), 0);
    EXPECT_EQ(node.count("SORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN "), 1u);
    EXPECT_EQ(node.count("Want to play a missed day ?"), 0u);
    EXPECT_EQ(node.count("\x1b[17;22H"), 1u);
}

TEST(Visit, MissedDayIsMadeUp) {
    Node node;
    node.call(join({{"3"}, loadKeys({"B0"}), {"n", "n"}}));
    // The offer (Wednesday is nearest), then a load, then no more.
    EXPECT_EQ(node.call(join({{"y", "3"}, loadKeys({"C4"}), {"n", "n"}})), 0);
    EXPECT_EQ(node.table().row(3).dayFlags, "00022000");
}

TEST(Visit, AnotherDayInTheSameCallStartsTheNearestMissedDay) {
    Node node;
    // gamesPerTurn 3, turnsPerCall 2: after three loads the limit, then
    // another day (Wednesday), one load and no more.
    const auto keys = join({{"3"}, loadKeys({"B0"}), {"y"}, loadKeys({"B1"}), {"y"}, loadKeys({"B2"}), {"y", "3"},
                            loadKeys({"C4"}), {"n", "n"}});
    EXPECT_EQ(node.call(keys), 0);
    EXPECT_EQ(node.count("LIMIT REACHED!   "), 1u);
    EXPECT_EQ(node.count("Play Another Day  ? "), 1u);
    EXPECT_EQ(node.table().row(3).dayFlags, "00022000");
}

TEST(Visit, NewWeekRollsTheChampionOver) {
    Node thursday;
    thursday.call(join({{"3"}, loadKeys({"B0"}), {"n", "n"}}));
    Node monday(DateTime{2026, 12, 21, 10, 0, 0, 0});
    monday.machine.files = thursday.machine.files;
    EXPECT_EQ(monday.call({"4"}, "MARY JONES"), 0);
    const ScoreTable table = monday.table();
    EXPECT_EQ(table.row(1).name, kJohn);
    EXPECT_EQ(wholeDay(table.row(1).weekStart), wholeDay(serialDateOf(DateTime{2026, 12, 20, 10, 0, 0, 0})));
    EXPECT_EQ(table.row(3).name.substr(0, 10), "No One Yet");  // Mary quit before playing: no row written
}

TEST(Visit, CallerWhoHangsUpMidLoadIsScoredAndSaved) {
    Node node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (const char* key : {"3", "b", "0", "y"}) node.machine.callerWhenIdle(key);
    node.machine.carrierDropWhenIdle();
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    const ScoreTable table = node.table();
    const PlayerRecord& row = table.row(3);
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");
    EXPECT_EQ(row.weekScore, 0);  // a load cut short is not added to the week
    EXPECT_LT(node.machine.elapsedMillis(), 60'000);
}

TEST(Visit, TimeRunningOutMidLoadStillSavesThePlay) {
    Node node;
    // One minute: the time runs out while the caller thinks at the row prompt.
    EXPECT_EQ(node.call({"3", "b", "0", "y"}, "JOHN SMITH", "1"), 0);
    // Hung up once; the save that follows asks nothing of a caller who is gone.
    EXPECT_EQ(node.count("**** Time Limit Exceeded. Call Back Tomorrow ****"), 1u);
    const ScoreTable table = node.table();
    EXPECT_EQ(table.row(3).name, kJohn);
    EXPECT_EQ(table.row(3).dayFlags, "00002000");
    EXPECT_NE(node.machine.files.find("DUCTW.ASC"), node.machine.files.end());
    EXPECT_LT(node.machine.elapsedMillis(), 65'000);
}

TEST(Visit, DayPlayedBeforeTheAlreadyPlayedExitIsSaved) {
    Node node(DateTime{2026, 12, 20, 9, 0, 0, 0});  // a Sunday: no earlier day to make up
    // Two loads (one scoring nothing alone would save nothing), then another day.
    node.machine.files["DUCTW.CFG"] = sampleConfig("The Boss", "2", "2");
    EXPECT_EQ(node.call(join({{"3"}, loadKeys({"B0"}), {"y"}, loadKeys({"B0"}), {"y", "n"}})), 0);
    EXPECT_EQ(node.count("Play Another Day  ? "), 1u);
    EXPECT_EQ(node.count("\x1b[17;22H"), 1u);  // the already-played exit's prompt
    const ScoreTable table = node.table();
    EXPECT_EQ(table.row(3).name, kJohn);
    EXPECT_EQ(table.row(3).dayFlags, "20000000");
}

TEST(Visit, EachMissedDayIsPlayedOnce) {
    Node node;
    node.machine.files["DUCTW.CFG"] = sampleConfig("The Boss", "2", "4");
    // Thursday, then Wednesday, then Tuesday: never Wednesday twice.
    const auto twoLoads = join({{"3"}, loadKeys({"B0"}), {"y"}, loadKeys({"B0"})});
    const auto keys = join({twoLoads, {"y"}, twoLoads, {"y"}, twoLoads, {"n", "n"}});
    EXPECT_EQ(node.call(keys), 0);
    EXPECT_EQ(node.table().row(3).dayFlags, "00222000");
}

// One load a day, two days a call. Today's load joins E8 to this board's
// start pipe for 25 points; the made-up day (Wednesday) places nothing.
struct OneLoadDays : Node {
    OneLoadDays() { machine.files["DUCTW.CFG"] = sampleConfig("The Boss", "1", "2"); }
    static std::vector<std::string> todayThenEmptyMadeUpDay() {
        return join({{"3"}, loadKeys({"E8"}), {"y", "3"}, loadKeys({})});
    }
    void expectBothDaysSaved() const {
        const ScoreTable saved = table();
        const PlayerRecord& row = saved.row(3);
        EXPECT_EQ(row.name, kJohn);
        EXPECT_EQ(row.weekScore, 25);
        EXPECT_EQ(row.bestScore, 25);
        EXPECT_EQ(row.dayFlags, "00022000");
    }
};

TEST(Visit, MadeUpDayScoringNothingStillSavesTheCallsEarlierDay) {
    OneLoadDays node;
    EXPECT_EQ(node.call(join({OneLoadDays::todayThenEmptyMadeUpDay(), {"n"}})), 0);
    EXPECT_EQ(node.count("LIMIT REACHED!   "), 2u);
    EXPECT_EQ(node.count("Play Another Day  ? "), 1u);
    EXPECT_EQ(node.count("THANKS FOR PLAYING"), 0u);  // saved without the end-of-play messages
    EXPECT_EQ(node.count("WANT TO SEE THE SCORES?"), 1u);
    node.expectBothDaysSaved();
    EXPECT_NE(node.machine.files.at("DUCTW.ASC").find("John Smith"), std::string::npos);
}

// Q confirmed in a load stops the day's play: the board is scored, no other
// load or day is offered, and the day goes to the week as at the load limit.
TEST(Visit, AConfirmedQuitInALoadEndsThePlay) {
    Node node;
    EXPECT_EQ(node.call({"3", "b", "0", "y", "q", "y", "n", " "}), 0);

    EXPECT_EQ(node.count("WANNA QUIT? (Y/N)"), 1u);
    EXPECT_EQ(node.count("Play Another One? "), 0u);
    EXPECT_EQ(node.count("Play Another Day  ? "), 0u);
    EXPECT_EQ(node.count("Ned Vantrel thanks you for playing Ductwright."), 1u);
    const ScoreTable table = node.table();
    const PlayerRecord& row = table.row(3);
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.dayFlags, "00002000");
    EXPECT_EQ(row.weekScore, row.bestScore);
}

TEST(Visit, QuitAtAMadeUpDaysMenuSavesTheEarlierDayAndLeavesTheMadeUpDayOpen) {
    OneLoadDays node;
    EXPECT_EQ(node.call(join({{"3"}, loadKeys({"E8"}), {"y", "4"}})), 0);
    const PlayerRecord row = node.table().row(3);
    EXPECT_EQ(row.name, kJohn);
    EXPECT_EQ(row.weekScore, 25);
    EXPECT_EQ(row.bestScore, 25);
    EXPECT_EQ(row.dayFlags, "00002000");  // Wednesday still open
    // The next call offers Wednesday again.
    EXPECT_EQ(node.call({"y", "4"}), 0);
    EXPECT_EQ(node.count("Want to play a missed day ?"), 1u);
    EXPECT_EQ(node.table().row(3).weekScore, 25);
}

TEST(Visit, FirstDayScoringNothingWritesNothingAndLeavesTheDayOpen) {
    struct Case {
        const char* name;
        std::vector<std::string> before;  // the call that leaves the file as it is
        std::vector<std::string> keys;    // one empty load on the call's first day
        std::size_t offersNext;           // missed-day offers on the next call
    } cases[] = {
        {"today", {"4"}, join({{"3"}, loadKeys({}), {"n"}}), 0},
        {"made-up day", join({{"3"}, loadKeys({"E8"}), {"n", "n"}}), join({{"y", "3"}, loadKeys({}), {"n"}}), 1},
    };
    for (const Case& c : cases) {
        OneLoadDays node;
        node.call(c.before);
        const std::string file = node.machine.files.at(kDataFileName);
        const int writes = node.machine.writeCount(kDataFileName);

        EXPECT_EQ(node.call(c.keys), 0) << c.name;
        EXPECT_EQ(node.count("WANT TO SEE THE SCORES?"), 1u) << c.name;
        EXPECT_EQ(node.machine.writeCount(kDataFileName), writes) << c.name;
        EXPECT_EQ(node.machine.files.at(kDataFileName), file) << c.name;

        EXPECT_EQ(node.call({"n", "n", "4"}), 0) << c.name;
        EXPECT_EQ(node.count("Want to play a missed day ?"), c.offersNext) << c.name;
        EXPECT_EQ(node.count("SORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN "), c.offersNext) << c.name;
    }
}

TEST(Visit, CarrierLostAtTheScoresQuestionAfterAMadeUpDaySavesOnce) {
    OneLoadDays node;
    node.machine.files["/bbs/DOOR.SYS"] = doorSys("JOHN SMITH", "60", "GR");
    for (const std::string& key : OneLoadDays::todayThenEmptyMadeUpDay()) node.machine.callerWhenIdle(key);
    // Well after the keys typed ahead, while the door waits at the scores question.
    node.machine.carrierDropWhenIdle(30'000);
    Door door(node.machine, "/bbs/DOOR.SYS");
    EXPECT_EQ(door.run(), 0);
    EXPECT_EQ(node.count("WANT TO SEE THE SCORES?"), 1u);
    const auto& top = node.machine.topRowHistory();
    const auto notice = [](const std::string& row) { return row.starts_with("Loss of Carrier has been detected."); };
    EXPECT_EQ(std::count_if(top.begin(), top.end(), notice), 1);
    EXPECT_EQ(node.machine.writeCount(kDataFileName), 2);  // created at start-up, then the one save
    node.expectBothDaysSaved();
}

}  // namespace
}  // namespace dw::test
