/*
 * Plays visits of one or two nodes on a simulated machine and checks what they leave in DUCTW.DAT,
 * in the ASCII bulletin and on the screen. A NodeVisit opens the player's records as it is built;
 * finish then puts in the day's points and runs the end of play. The visits of a test share
 * nothing but the machine, so what one saves reaches the next through its files. The caller's
 * answers must be queued before finish, which asks for them.
 */
#include <gtest/gtest.h>

#include "screens/open_player_records.h"
#include "screens/end_of_visit.h"
#include "screens/score_board.h"
#include "support/open_kit.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

GameConfig nodeConfig() {
    GameConfig config;
    config.asciiBulletinPath = "DUCTW.ASC";
    config.ansiBulletinPath = "DUCTW.ANS";
    return config;
}

// One node's visit on a shared machine: arrival, a day of play, the end.
struct NodeVisit {
    NodeVisit(SimulatedPlatform& machine, const std::string& name) : kit(machine) {
        openKit(kit, remoteCaller());
        problem = openPlayerRecords(kit, thursdayVisit(), name, records);
    }

    EndOfVisitReport finish(std::int32_t points) {
        records.values.dayTotal = points;
        // The best score can rise here but not fall: with a best of 400, a day of 250 leaves it at
        // 400.
        if (points > records.values.callerBestScore) records.values.callerBestScore = points;
        return endOfPlay(kit, nodeConfig(), records, DayEnd{PlayEndState::Stopped, 0}, [] {});
    }

    Kit kit;
    VisitRecords records;
    // What opening reported. finish runs whatever it says, so a visit with a damaged file also
    // reaches its end.
    DataFileProblem problem;
};

TEST(RecordsVisit, TwoNodesPlayingTogetherBothKeepTheirDay) {
    SimulatedPlatform machine;
    NodeVisit ann(machine, "Ann");
    // Bob's records are opened before Ann has saved, so his save must build on the file as it
    // stands by then; writing back what he loaded would lose her row.
    NodeVisit bob(machine, "Bob");
    EXPECT_EQ(ann.problem, DataFileProblem::None);
    EXPECT_EQ(bob.problem, DataFileProblem::None);
    // Each node's port takes in what the line brings, so each answer comes
    // when its node asks.
    machine.callerWhenIdle("n");
    ann.finish(400);
    machine.callerWhenIdle("n");
    bob.finish(250);

    const ScoreTable file = *decodeScoreTable(machine.files.at("DUCTW.DAT"));
    EXPECT_EQ(file.row(3).name, nameField("Ann"));
    EXPECT_EQ(file.row(3).weekScore, 400);
    EXPECT_EQ(file.row(4).name, nameField("Bob"));
    EXPECT_EQ(file.row(4).weekScore, 250);
    // Ann has row 2 besides row 3, and Bob's later save leaves her there: his 250 is below her
    // 400.
    EXPECT_EQ(file.row(2).name, nameField("Ann"));
    // The bulletins hold the board of the last visit only, with both players.
    EXPECT_EQ(machine.files.at("DUCTW.ASC"),
              scoreBoardFile(scoreBoardLines(ScoreBoardMode::AsciiBulletin, "No One Yet               ", 0, file,
                                             thursdayVisit().thisWeekStart)));

    // Next day Ann comes back and finds her week.
    NodeVisit again(machine, "Ann");
    EXPECT_EQ(again.records.values.callerWeekScore, 400);
    EXPECT_EQ(again.records.values.callerDayFlags, "00002000");
}

TEST(RecordsVisit, DamagedDataFileIsToldOnlyToTheSysop) {
    SimulatedPlatform machine;
    machine.files["DUCTW.DAT"] = std::string(57, 'x');
    NodeVisit visit(machine, "Ann");
    EXPECT_EQ(visit.problem, DataFileProblem::WrongSize);
    const std::string line = "DUCTW.DAT is not 4275 bytes: left untouched, scores not saved";
    // Columns 1 to 71 are 8 blanks, the 61 characters of the line and 2 blanks, so leftovers
    // beside the text fail the check too.
    EXPECT_EQ(screenRow(visit.kit.localVideo(), 25, 1, 71), std::string(8, ' ') + line + "  ");
    EXPECT_EQ(machine.callerReceived().find("DUCTW"), std::string::npos);

    machine.callerWhenIdle("n");
    const EndOfVisitReport report = visit.finish(100);
    EXPECT_EQ(report.dataFile, DataFileProblem::WrongSize);
    EXPECT_EQ(machine.files.at("DUCTW.DAT"), std::string(57, 'x'));
    EXPECT_EQ(machine.callerReceived().find("DUCTW"), std::string::npos);
    EXPECT_EQ(screenRow(visit.kit.localVideo(), 21, 2, 24), "WANT TO SEE THE SCORES?");
}

TEST(RecordsVisit, FullDiskLeavesTheOldFileAndTheVisitEnds) {
    SimulatedPlatform machine;
    NodeVisit first(machine, "Ann");
    machine.callerWhenIdle("n");
    first.finish(100);
    const std::string before = machine.files.at("DUCTW.DAT");
    const std::string bulletin = machine.files.at("DUCTW.ASC");

    // Set once Ann's files exist and before Bob arrives, so there is an old file and bulletin for
    // his failed writes to spare.
    machine.failWrites = true;
    NodeVisit second(machine, "Bob");
    machine.callerWhenIdle("y");
    // The y asks for the board; this blank then answers its Press Any Key.
    machine.callerWhenIdle(" ");
    const EndOfVisitReport report = second.finish(900);
    EXPECT_EQ(report.dataFile, DataFileProblem::WriteFailed);
    EXPECT_TRUE(report.bulletinFailed);
    EXPECT_EQ(machine.files.at("DUCTW.DAT"), before);
    EXPECT_EQ(machine.files.at("DUCTW.ASC"), bulletin);
    // The board still shows Bob's day from memory.
    EXPECT_EQ(screenRow(second.kit.localVideo(), 9, 3, 5), "Bob");
    EXPECT_EQ(screenRow(second.kit.localVideo(), 20, 32, 44), "Press Any Key");
}

}  // namespace
}  // namespace dw::test
