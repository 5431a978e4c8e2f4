/*
 * Runs start-up and day saving against a simulated machine whose files live in memory, and
 * compares the stored DUCTW.DAT with the records the visit holds. Start-up creates a missing file,
 * rolls a file of another week over, and finds or makes the caller's row. That row reaches the
 * file only when a day is saved, and the save reads the file again under the lock so that another
 * node's results survive. When the file cannot be used, the problem is reported and play continues
 * on the table in memory.
 */
#include <gtest/gtest.h>

#include "records/day_save.h"
#include "records/records_start_up.h"
#include "support/records_rows.h"
#include "support/simulated_platform.h"

namespace dw::test {
namespace {

// Records the order of locks, reads and writes; a lock can be refused.
class RecordingMachine : public SimulatedPlatform {
public:
    // The call is logged before it is passed on, so a read that finds nothing still appears in the
    // log.
    std::optional<std::string> readFile(const std::string& path, std::size_t mostBytes) override {
        log += "read " + path + ";";
        return SimulatedPlatform::readFile(path, mostBytes);
    }
    bool writeFileAtomic(const std::string& path, std::string_view bytes) override {
        log += "write " + path + ";";
        return SimulatedPlatform::writeFileAtomic(path, bytes);
    }
    void removeStaleTemporaries(const std::string& path) override { log += "clean " + path + ";"; }
    std::unique_ptr<FileLock> lockFile(const std::string& path) override {
        // A refusal is a null lock and leaves no trace, so an empty log also proves that no read
        // or write was tried without the lock.
        if (refuseLock) return nullptr;
        log += "lock " + path + ";";
        return std::make_unique<Held>(log);
    }

    std::string log;
    bool refuseLock = false;

private:
    // Writes its entry when destroyed, so the place of "unlock;" in the log shows how long the
    // lock was really held. It refers to the machine's log, so the lock must be released before
    // the machine goes away.
    struct Held : FileLock {
        explicit Held(std::string& log) : log_(log) {}
        ~Held() override { log_ += "unlock;"; }
        std::string& log_;
    };
};

// Decodes what is stored now, independently of the visit's own table. A missing file makes at()
// throw, while an undecodable one fails the check and yields a default table, so the empty
// optional is never dereferenced.
ScoreTable fileTable(SimulatedPlatform& machine) {
    const auto table = decodeScoreTable(machine.files.at("DUCTW.DAT"));
    EXPECT_TRUE(table);
    return table ? *table : ScoreTable{};
}

TEST(RecordsStartUp, FreshStartCreates75BlankRecordsWithoutRollOver) {
    SimulatedPlatform machine;
    const VisitCalendar week = thursdayVisit();
    VisitRecords records;
    EXPECT_EQ(loadPlayerRecords(machine, week, "John Smith", records), DataFileProblem::None);
    ASSERT_EQ(machine.files.at("DUCTW.DAT").size(), 75u * 57u);
    // Both dates are the week's start. A roll-over would have put the time of the visit into rows
    // 3 to 75 as their second date, so this comparison also shows that none took place.
    EXPECT_EQ(fileTable(machine), blankTable(week.thisWeekStart, week.thisWeekStart));
    EXPECT_EQ(records.values.championName, "No One Yet               ");
    EXPECT_EQ(records.values.championScore, 0);
    EXPECT_EQ(records.values.topScorerName, "No One Yet               ");
    // The caller's new row exists in memory only.
    EXPECT_EQ(records.values.callerRow, 3);
    EXPECT_EQ(records.table.row(3).name, nameField("John Smith"));
    EXPECT_EQ(fileTable(machine).row(3).name, "No One Yet               ");
}

// The file must stay the same byte for byte, not just decode to equal rows. Week starts carry the
// visit's time of day, here 23:00, and that must not make the same week look like another one.
TEST(RecordsStartUp, SameWeekChangesNothing) {
    SimulatedPlatform machine;
    const ScoreTable saved =
        tableWith({playerRow("Ann", 90, "22000000", 60), playerRow("John Smith", 50, "20002000", 50)});
    const std::string bytes = encodeScoreTable(saved);
    machine.files["DUCTW.DAT"] = bytes;
    // Saturday evening of the same week.
    VisitRecords records;
    EXPECT_EQ(loadPlayerRecords(machine, visitCalendar({2026, 12, 19, 23, 0, 0, 0}), "John Smith", records),
              DataFileProblem::None);
    EXPECT_EQ(machine.files.at("DUCTW.DAT"), bytes);
    EXPECT_EQ(records.table, saved);
    // Player rows begin at 3, so the second player given to the helper is found in row 4.
    EXPECT_EQ(records.values.callerRow, 4);
    EXPECT_EQ(records.values.callerWeekScore, 50);
    EXPECT_EQ(records.values.callerDayFlags, "20002000");
}

// Any different week triggers the roll-over, an earlier one too, so a clock set back does not
// leave the table stuck. Ann leads with 900 points and replaces the old champion in row 1, the
// record in row 2 stays, and the other rows become blank.
TEST(RecordsStartUp, AnotherWeekRollsOver) {
    const ScoreTable lastWeek = [] {
        ScoreTable t = tableWith({playerRow("Ann", 900, "22222000", 400), playerRow("John Smith", 50, "20002000")});
        t.row(1) = playerRow("Old Champ", 700, "22000000", 300);
        t.row(2) = PlayerRecord{nameField("Holder"), 35069.5, 5000, 5000, 35069.5, "22222220"};
        return t;
    }();
    struct Case {
        const char* what;
        DateTime now;
    } cases[] = {
        {"next week", {2026, 12, 22, 9, 0, 0, 0}},
        {"three weeks on", {2027, 1, 5, 9, 0, 0, 0}},
        {"clock set back a week", {2026, 12, 8, 9, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SimulatedPlatform machine;
        machine.files["DUCTW.DAT"] = encodeScoreTable(lastWeek);
        const VisitCalendar week = visitCalendar(c.now);
        VisitRecords records;
        EXPECT_EQ(loadPlayerRecords(machine, week, "John Smith", records), DataFileProblem::None);
        const ScoreTable file = fileTable(machine);
        // The new champion keeps her score, best score and day flags; only the two dates are
        // replaced, by the new week's start and the time of the visit.
        EXPECT_EQ(file.row(1),
                  (PlayerRecord{nameField("Ann"), week.thisWeekStart, 900, 400, week.visitNow, "22222000"}))
            << c.what;
        EXPECT_EQ(file.row(2), lastWeek.row(2)) << c.what;
        for (int r = 3; r <= 75; ++r) EXPECT_EQ(file.row(r), blankRecord(week.thisWeekStart, week.visitNow)) << r;
        EXPECT_EQ(records.values.championName, nameField("Ann")) << c.what;
        EXPECT_EQ(records.values.championScore, 900);
        EXPECT_EQ(records.values.topScore, 5000);
        // The caller starts the new week afresh.
        EXPECT_EQ(records.values.callerRow, 3);
        EXPECT_EQ(records.values.callerWeekScore, 0);
        EXPECT_EQ(records.values.callerDayFlags, "00000000");

        // A second start in the same week changes nothing.
        const std::string after = machine.files.at("DUCTW.DAT");
        VisitRecords again;
        // The first start stamped the file with the new week, so this one finds a matching week
        // and must not replace the champion with an empty row 3.
        loadPlayerRecords(machine, visitCalendar(c.now), "Ann", again);
        EXPECT_EQ(machine.files.at("DUCTW.DAT"), after) << c.what;
    }
}

// With no players, row 3 is a blank row, and the roll-over moves its name and score of 0 into the
// champion's place.
TEST(RecordsStartUp, NobodyPlayedMakesNoOneChampion) {
    SimulatedPlatform machine;
    machine.files["DUCTW.DAT"] = encodeScoreTable(tableWith({}));
    VisitRecords records;
    loadPlayerRecords(machine, visitCalendar({2026, 12, 21, 9, 0, 0, 0}), "Ann", records);
    EXPECT_EQ(records.values.championName, "No One Yet               ");
    EXPECT_EQ(records.values.championScore, 0);
}

// The sizes lie one byte to either side of the valid 4275, plus zero. An empty file counts as
// damaged and is kept, unlike a missing one, which start-up creates.
TEST(RecordsStartUp, UnusableFileIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        std::string bytes;
        DataFileProblem problem;
    } cases[] = {
        {"short", std::string(4274, 'x'), DataFileProblem::WrongSize},
        {"long", std::string(4276, 'x'), DataFileProblem::WrongSize},
        {"empty", "", DataFileProblem::WrongSize},
    };
    for (const Case& c : cases) {
        SimulatedPlatform machine;
        machine.files["DUCTW.DAT"] = c.bytes;
        VisitRecords records;
        EXPECT_EQ(loadPlayerRecords(machine, thursdayVisit(), "Ann", records), c.problem) << c.what;
        EXPECT_EQ(machine.files.at("DUCTW.DAT"), c.bytes) << c.what;
        // Play goes on with a blank table and a row for the caller.
        EXPECT_EQ(records.values.championName, "No One Yet               ");
        EXPECT_EQ(records.values.callerRow, 3);

        records.values.dayTotal = 300;
        // The save meets the same bad file and reports the same problem, yet still adds the 300
        // points to the caller's row in memory.
        EXPECT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::Stopped, 0}), c.problem) << c.what;
        EXPECT_EQ(machine.files.at("DUCTW.DAT"), c.bytes) << c.what;
        EXPECT_EQ(records.table.row(3).weekScore, 300);  // the board still shows the day
    }
}

// Covers both writes of start-up, creating the file and rolling it over. In each case the caller
// can go on playing, and the stored state is what it was before the attempt.
TEST(RecordsStartUp, FailingWritesAreReported) {
    SimulatedPlatform machine;
    machine.failWrites = true;
    VisitRecords records;
    EXPECT_EQ(loadPlayerRecords(machine, thursdayVisit(), "Ann", records), DataFileProblem::WriteFailed);
    EXPECT_EQ(machine.files.count("DUCTW.DAT"), 0u);
    EXPECT_EQ(records.values.callerRow, 3);

    // A roll-over that cannot be written leaves last week's file whole.
    const std::string lastWeek = encodeScoreTable(tableWith({playerRow("Ann", 90, "20000000")}));
    machine.files["DUCTW.DAT"] = lastWeek;
    EXPECT_EQ(loadPlayerRecords(machine, visitCalendar({2026, 12, 22, 9, 0, 0, 0}), "Ann", records),
              DataFileProblem::WriteFailed);
    EXPECT_EQ(machine.files.at("DUCTW.DAT"), lastWeek);
    EXPECT_EQ(records.values.championName, nameField("Ann"));  // the new week goes on in memory
}

// Creating, rolling over and saving must each show the same sequence under a single lock. Were the
// lock released between the read and the write, another node could save in the gap and have its
// result overwritten.
TEST(RecordsStartUp, EveryReadModifyWriteHoldsTheLock) {
    RecordingMachine machine;
    VisitRecords records;
    loadPlayerRecords(machine, thursdayVisit(), "Ann", records);
    // Created, after a read made sure no unlisted file stood there; the
    // lock holder clears what killed saves left.
    EXPECT_EQ(machine.log, "lock DUCTW.LCK;clean DUCTW.DAT;read DUCTW.DAT;write DUCTW.DAT;unlock;");

    // The log is cleared before each step so that it holds the calls of that step alone.
    machine.log.clear();
    loadPlayerRecords(machine, visitCalendar({2026, 12, 22, 9, 0, 0, 0}), "Ann", records);
    EXPECT_EQ(machine.log, "lock DUCTW.LCK;clean DUCTW.DAT;read DUCTW.DAT;write DUCTW.DAT;unlock;");  // rolled over

    machine.log.clear();
    saveDayResult(machine, records, DayEnd{PlayEndState::Stopped, 0});
    EXPECT_EQ(machine.log, "lock DUCTW.LCK;clean DUCTW.DAT;read DUCTW.DAT;write DUCTW.DAT;unlock;");
}

// Without the lock neither start-up nor the save touches the file, not even to read it, but the
// caller still gets row 3 in memory.
TEST(RecordsStartUp, RefusedLockWritesNothing) {
    RecordingMachine machine;
    machine.refuseLock = true;
    VisitRecords records;
    EXPECT_EQ(loadPlayerRecords(machine, thursdayVisit(), "Ann", records), DataFileProblem::NotLocked);
    EXPECT_EQ(records.values.callerRow, 3);
    records.values.dayTotal = 10;
    EXPECT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::Stopped, 0}), DataFileProblem::NotLocked);
    EXPECT_EQ(machine.log, "");
    EXPECT_TRUE(machine.files.empty());
}

// The day is entered in the table in memory although the write fails: row 3 shows 75 points while
// the file keeps its earlier bytes.
TEST(RecordsDaySave, FailingWriteKeepsTheOldFile) {
    SimulatedPlatform machine;
    VisitRecords records;
    loadPlayerRecords(machine, thursdayVisit(), "Ann", records);
    const std::string before = machine.files.at("DUCTW.DAT");
    machine.failWrites = true;
    records.values.dayTotal = 75;
    EXPECT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::LimitReached, 0}), DataFileProblem::WriteFailed);
    EXPECT_EQ(machine.files.at("DUCTW.DAT"), before);
    EXPECT_EQ(records.table.row(3).weekScore, 75);
}

// A save does not create the file anew. Start-up does that for a missing file, but here the loss
// is reported as Unreadable and nothing is written.
TEST(RecordsDaySave, FileGoneDuringTheVisit) {
    SimulatedPlatform machine;
    VisitRecords records;
    loadPlayerRecords(machine, thursdayVisit(), "Ann", records);
    machine.files.clear();
    EXPECT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::LimitReached, 0}), DataFileProblem::Unreadable);
    EXPECT_TRUE(machine.files.empty());
}

// A row number found at start-up may be out of date by the time of the save. Ann's save takes row
// 3 in the file; Bob's save must then notice that row 3 is no longer his and use another. Sorting
// puts his 200 points in row 3 and her 100 in row 4.
TEST(RecordsDaySave, TwoNodesSavingTogetherKeepBothResults) {
    SimulatedPlatform machine;
    VisitRecords nodeA;
    VisitRecords nodeB;
    loadPlayerRecords(machine, thursdayVisit(), "Ann", nodeA);
    loadPlayerRecords(machine, thursdayVisit(), "Bob", nodeB);
    EXPECT_EQ(nodeA.values.callerRow, 3);
    EXPECT_EQ(nodeB.values.callerRow, 3);  // both new, both took the first free row
    nodeA.values.dayTotal = 100;
    nodeB.values.dayTotal = 200;
    EXPECT_EQ(saveDayResult(machine, nodeA, DayEnd{PlayEndState::Stopped, 0}), DataFileProblem::None);
    EXPECT_EQ(saveDayResult(machine, nodeB, DayEnd{PlayEndState::Stopped, 0}), DataFileProblem::None);

    const ScoreTable file = fileTable(machine);
    EXPECT_EQ(file.row(3).name, nameField("Bob"));
    EXPECT_EQ(file.row(3).weekScore, 200);
    EXPECT_EQ(file.row(4).name, nameField("Ann"));
    EXPECT_EQ(file.row(4).weekScore, 100);
    // Row 2 holds the top score, which passes to Bob with his 200 points.
    EXPECT_EQ(file.row(2).name, nameField("Bob"));
    // Row 5 is still free, so neither player was entered twice.
    EXPECT_TRUE(isFreeRow(file.row(5)));
}

// The same player on a second node saved his row while this call went on:
// the days that node marked played stay played after this call's save.
TEST(RecordsDaySave, DaysAnotherNodeSavedDuringTheCallAreKept) {
    const struct {
        const char* atStart;    // the caller's row as this call found it
        const char* otherNode;  // the row as the other node saved it during the call
        int missedDay;          // the weekday this call made up (1 is Sunday), 0 for none
        const char* saved;
    } cases[] = {
        {"00000000", "02000000", 0, "02002000"},  // Monday made up there, Thursday played here
        {"20000000", "22200000", 0, "22202000"},
        {"20000000", "20002000", 0, "20002000"},  // both played today
        {"20000000", "22000000", 4, "22022000"},  // each made up a day of its own
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.otherNode);
        SimulatedPlatform machine;
        machine.files["DUCTW.DAT"] = encodeScoreTable(tableWith({playerRow("Ann", 90, c.atStart)}));
        VisitRecords records;
        ASSERT_EQ(loadPlayerRecords(machine, thursdayVisit(), "Ann", records), DataFileProblem::None);
        // Stands for the other node's save, made after this call has loaded its records. Writing
        // back the flags from memory would lose the days marked here.
        machine.files["DUCTW.DAT"] = encodeScoreTable(tableWith({playerRow("Ann", 120, c.otherNode)}));
        records.values.dayTotal = 50;
        ASSERT_EQ(saveDayResult(machine, records, DayEnd{PlayEndState::Stopped, c.missedDay}), DataFileProblem::None);
        const ScoreTable file = fileTable(machine);
        EXPECT_EQ(file.row(3).name, nameField("Ann"));
        EXPECT_EQ(file.row(3).dayFlags, c.saved);
    }
}

// After a save the table in memory equals the file, and a visit on Friday reads the same values
// back.
TEST(RecordsDaySave, SavedDayRoundTripsThroughTheFile) {
    SimulatedPlatform machine;
    VisitRecords records;
    loadPlayerRecords(machine, thursdayVisit(), "Ann", records);
    records.values.dayTotal = 450;
    // The best score is set by hand because no load is played here to raise it along with the day
    // total.
    records.values.callerBestScore = 450;
    saveDayResult(machine, records, DayEnd{PlayEndState::LimitReached, 0});
    EXPECT_EQ(fileTable(machine), records.table);

    VisitRecords next;
    loadPlayerRecords(machine, visitCalendar({2026, 12, 18, 9, 0, 0, 0}), "Ann", next);
    EXPECT_EQ(next.values.callerRow, 3);
    EXPECT_EQ(next.values.callerWeekScore, 450);
    EXPECT_EQ(next.values.callerBestScore, 450);
    // Only Thursday is marked; starting a visit on Friday does not by itself mark that day as
    // played.
    EXPECT_EQ(next.values.callerDayFlags, "00002000");
    EXPECT_EQ(next.values.topScore, 450);
    EXPECT_EQ(next.values.topScorerName, nameField("Ann"));
}

}  // namespace
}  // namespace dw::test
