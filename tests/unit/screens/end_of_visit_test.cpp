/*
 * Checks the steps that close a caller's day: saving his row, writing the bulletins and offering
 * the score board. EndOfDayCall supplies a data file, the records loaded from it and a connected
 * kit. The tests enter the sequence at different points, through endOfPlay, saveAfterCarrierLoss,
 * afterSave or offerScores, and compare the data file, the bulletins, both screens and the
 * simulated clock. The offer reads its keys inside these calls, so a test has to queue the
 * caller's answers with callerWhenIdle before it makes the call.
 */
#include <gtest/gtest.h>

#include "records/records_start_up.h"
#include "screens/end_of_visit.h"
#include "screens/score_board.h"
#include "support/open_kit.h"
#include "support/records_rows.h"

namespace dw::test {
namespace {

std::string sp(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// A caller at the end of his day, John Smith with 300 points this week.
struct EndOfDayCall {
    explicit EndOfDayCall(const char* asciiPath = "DUCTW.ASC", const char* ansiPath = "DUCTW.ANS") {
        config.asciiBulletinPath = asciiPath;
        config.ansiBulletinPath = ansiPath;
        openKit(kit, remoteCaller());
        // The data file has to be in place before loadPlayerRecords runs, since the records are
        // loaded from it. Both players carry marks for days 1 and 2, which leaves Thursday, day 5,
        // open for the save.
        machine.files["DUCTW.DAT"] = encodeScoreTable(
            tableWith({playerRow("Ann", 900, "22000000", 500), playerRow("John Smith", 300, "22000000", 200)}));
        loadPlayerRecords(machine, thursdayVisit(), "John Smith", records);
        kit.kitSetColour(7, 0);
        machine.clearCallerReceived();
    }

    // The file's row for the caller.
    PlayerRecord savedRow() {
        // Decoding the file again, rather than looking at the records in memory, proves that the
        // save reached the file. The result is dereferenced without a check, so call this just
        // where the file is known to be a valid score table.
        const ScoreTable file = *decodeScoreTable(machine.files.at("DUCTW.DAT"));
        return file.row(findPlayerRow(file, "John Smith").row);
    }

    SimulatedPlatform machine;
    Kit kit{machine};
    GameConfig config;
    VisitRecords records;
};

// The progress line of the ANSI bulletin stays on row 22, so the prompt moves up to row 21 to
// leave it readable. With that bulletin switched off, row 22 is free and takes the prompt. The
// ASCII bulletin is off in both cases, which leaves the ANSI path as the one difference.
TEST(RecordsEndOfVisit, PromptRowFollowsTheColourBulletin) {
    struct Case {
        const char* ansiPath;
        int promptRow;
        std::string otherRow;  // what the row not holding the prompt shows from column 2
    } cases[] = {
        {"DUCTW.ANS", 21, "Writing ANSI Bulletin   "},
        {"NONE", 22, sp(24)},
    };
    for (const Case& c : cases) {
        EndOfDayCall call("NONE", c.ansiPath);
        call.machine.callerWhenIdle("n");
        afterSave(call.kit, call.config, call.records);
        EXPECT_EQ(screenRow(call.kit.localVideo(), c.promptRow, 2, 25), "WANT TO SEE THE SCORES? ") << c.ansiPath;
        EXPECT_EQ(call.kit.localVideo().at(c.promptRow, 2).attribute, 0x0E);
        EXPECT_EQ(screenRow(call.kit.localVideo(), c.promptRow == 21 ? 22 : 21, 2, 25), c.otherRow);
    }
}

TEST(RecordsEndOfVisit, OtherKeysAreIgnoredWithoutAnEcho) {
    for (const char* answer : {"n", "N"}) {
        EndOfDayCall call;
        // An echo or a repeated prompt for one of these keys would add bytes to the exact
        // comparison below.
        for (const char* key : {"x", "7", " ", "\r"}) call.machine.callerWhenIdle(key);
        call.machine.callerWhenIdle(answer);
        call.machine.callerWhenIdle("Y");  // left unread: the answer ended the offer
        offerScores(call.kit, call.records, 18, 18);
        EXPECT_EQ(call.machine.callerReceived(), "\x1b[18;18H\x1b[1m\x1b[33mWANT TO SEE THE SCORES?") << answer;
    }
}

TEST(RecordsEndOfVisit, YesShowsTheBoardAndWaitsForAnyKey) {
    EndOfDayCall call;
    call.machine.callerWhenIdle("q");
    call.machine.callerWhenIdle("y");
    call.machine.callerWhenIdle("q");  // any key ends the board
    call.machine.callerWhenIdle("n");  // never read
    offerScores(call.kit, call.records, 17, 22);
    const std::vector<std::string> board =
        scoreBoardLines(ScoreBoardMode::AsciiBulletin, call.records.values.championName,
                        call.records.values.championScore, call.records.table, call.records.calendar.thisWeekStart);
    for (int r = 1; r <= 19; ++r) {
        const std::string& line = board[static_cast<std::size_t>(r - 1)];
        EXPECT_EQ(screenRow(call.kit.localVideo(), r, 1, static_cast<int>(line.size())), line) << r;
    }
    EXPECT_EQ(screenRow(call.kit.localVideo(), 20, 32, 45), "Press Any Key ");
    // The capitals P, A and K are bright magenta (0x0D), and the letters and blanks between them
    // are plain magenta (0x05).
    const int attributes[] = {0x0D, 0x05, 0x05, 0x05, 0x05, 0x05, 0x0D, 0x05, 0x05, 0x05, 0x0D, 0x05, 0x05};
    for (int i = 0; i < 13; ++i) EXPECT_EQ(call.kit.localVideo().at(20, 32 + i).attribute, attributes[i]) << i;
    const std::string sent = call.machine.callerReceived();
    // ANSI has no separate step back from bold here: the reset code drops the colour as well, so
    // magenta is sent again after each capital.
    const std::string press =
        "\x1b[20;32H\x1b[1m\x1b[35mP\x1b[0m\x1b[35mress \x1b[1m\x1b[35mA\x1b[0m\x1b[35mny "
        "\x1b[1m\x1b[35mK\x1b[0m\x1b[35mey";
    ASSERT_GE(sent.size(), press.size());
    // The prompt has to be the very last thing sent, so the key that ends the board draws nothing
    // more.
    EXPECT_EQ(sent.substr(sent.size() - press.size()), press);
}

TEST(RecordsEndOfVisit, EndOfPlayThanksSavesAndOffers) {
    EndOfDayCall call;
    // Row 2 holds the top score. The name set in the next line differs from it on purpose, so the
    // checks inside the redraw callback can tell that endOfPlay took the stored holder back before
    // redrawing.
    call.records.table.row(2) = PlayerRecord{nameField("Holder"), 46369.0, 250, 250, 46369.0, "22222220"};
    call.records.values.topScorerName = "Raised In Play";
    call.records.values.dayTotal = 150;
    call.records.values.callerBestScore = 150;
    call.machine.callerWhenIdle("n");
    std::string atRedraw;
    int redraws = 0;
    const EndOfVisitReport report =
        endOfPlay(call.kit, call.config, call.records, DayEnd{PlayEndState::Stopped, 0}, [&] {
            ++redraws;
            // Keeping what was sent so far splits the output at the redraw, so the text before it
            // and the text after it can be checked separately.
            atRedraw = call.machine.callerReceived();
            EXPECT_EQ(call.records.values.topScorerName, nameField("Holder"));
            EXPECT_EQ(call.records.values.topScore, 250);
        });
    EXPECT_EQ(redraws, 1);
    // The thanks and the first calculating message start at the same place, 22;2, so the second
    // overwrites the first.
    EXPECT_EQ(atRedraw, "\x1b[20;2H\x1b[1m\x1b[33m" + sp(24) + "\x1b[21;2H" + sp(24) + "\x1b[22;2H" + sp(24) +
                            "\x1b[22;2H\x1b[37m THANKS FOR PLAYING \x1b[22;2HCalculating scores ");
    const std::string sent = call.machine.callerReceived().substr(atRedraw.size());
    const std::string calculating = "\x1b[20;2H\x1b[33m" + sp(24) + "\x1b[21;2H" + sp(24) + "\x1b[22;2H" + sp(24) +
                                    "\x1b[22;2HCalculating     ";
    EXPECT_EQ(sent.substr(0, calculating.size()), calculating);
    EXPECT_EQ(report.dataFile, DataFileProblem::None);
    EXPECT_FALSE(report.bulletinFailed);

    // Three pauses, then two bulletins of two seconds each.
    EXPECT_GE(call.machine.elapsedMillis(), 11000);
    // The two bulletins take 4000 of the 11000 ms, which leaves 7000 ms for the three pauses
    // together.
    EXPECT_LT(call.machine.elapsedMillis(), 11300);

    const VisitCalendar week = thursdayVisit();
    // The day's 150 points join the week's 300 to make 450. The fourth field takes
    // callerBestScore, 150, even though the file held 200, and Thursday's mark turns "22000000"
    // into "22002000".
    EXPECT_EQ(call.savedRow(),
              (PlayerRecord{nameField("John Smith"), week.thisWeekStart, 450, 150, week.visitNow, "22002000"}));
    EXPECT_EQ(call.records.values.dayTotal, 0);
    // The expected board is built from the table as it stands after the save, so a bulletin
    // written before the points were added would not match.
    EXPECT_EQ(call.machine.files.at("DUCTW.ASC"),
              scoreBoardFile(scoreBoardLines(ScoreBoardMode::AsciiBulletin, call.records.values.championName,
                                             call.records.values.championScore, call.records.table,
                                             week.thisWeekStart)));
    EXPECT_EQ(screenRow(call.kit.localVideo(), 21, 2, 24), "WANT TO SEE THE SCORES?");
}

TEST(RecordsEndOfVisit, SaveAfterCarrierLossMarksTheDayWithoutItsPoints) {
    EndOfDayCall call;
    call.records.values.dayTotal = 150;
    call.records.values.callerBestScore = 250;
    call.machine.callerWhenIdle("n");
    // With PlayEndState::NotEnded the 150 points of the day are left out and the week stays at
    // 300. The best score of 250 and Thursday's mark are still saved, so the day counts as played.
    saveAfterCarrierLoss(call.kit, call.config, call.records, DayEnd{PlayEndState::NotEnded, 0});
    const VisitCalendar week = thursdayVisit();
    EXPECT_EQ(call.savedRow(),
              (PlayerRecord{nameField("John Smith"), week.thisWeekStart, 300, 250, week.visitNow, "22002000"}));
    // No thanks and no scores being worked out: the bulletins come first.
    const std::string bulletin = "\x1b[20;2H\x1b[1m\x1b[33m" + sp(24) + "\x1b[21;2H" + sp(24) + "\x1b[22;2H" +
                                 sp(24) + "\x1b[22;2H\x1b[31mWriting ASCII Bulletin";
    EXPECT_EQ(call.machine.callerReceived().substr(0, bulletin.size()), bulletin);
}

TEST(RecordsEndOfVisit, AfterSaveWritesNoRecordButTheBulletins) {
    EndOfDayCall call;
    // Comparing the whole file shows up any save at all. With a day total of 0 the score would not
    // change, but the mark for Thursday would.
    const std::string before = call.machine.files.at("DUCTW.DAT");
    call.records.values.dayTotal = 0;
    call.machine.callerWhenIdle("n");
    afterSave(call.kit, call.config, call.records);
    EXPECT_EQ(call.machine.files.at("DUCTW.DAT"), before);
    EXPECT_EQ(call.machine.files.count("DUCTW.ASC"), 1u);
    EXPECT_EQ(call.machine.files.count("DUCTW.ANS"), 1u);
    EXPECT_EQ(screenRow(call.kit.localVideo(), 21, 2, 24), "WANT TO SEE THE SCORES?");
}

TEST(RecordsEndOfVisit, DamagedDataFileIsReportedAndTheVisitGoesOn) {
    EndOfDayCall call;
    // 4000 bytes is not the size of a score table, which gives WrongSize. The save must then leave
    // the file exactly as it found it instead of replacing it with the table in memory.
    call.machine.files["DUCTW.DAT"] = std::string(4000, '\0');
    call.records.values.dayTotal = 150;
    call.machine.callerWhenIdle("n");
    const EndOfVisitReport report = saveAfterCarrierLoss(call.kit, call.config, call.records, DayEnd{PlayEndState::Stopped, 0});
    EXPECT_EQ(report.dataFile, DataFileProblem::WrongSize);
    EXPECT_EQ(call.machine.files.at("DUCTW.DAT"), std::string(4000, '\0'));
    // The bulletins show the day from the table in memory.
    EXPECT_NE(call.machine.files.at("DUCTW.ASC").find("John Smith"), std::string::npos);
    // The problem is handed back in the report, and the caller is not shown the file's name.
    EXPECT_EQ(call.machine.callerReceived().find("DUCTW.DAT"), std::string::npos);
}

}  // namespace
}  // namespace dw::test
