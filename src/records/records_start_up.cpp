#include "records/records_start_up.h"

#include "records/caller_row.h"

namespace dw {

namespace {

// Create or load, then the week check; runs under the lock.
DataFileProblem loadThisWeek(DataFile& file, const VisitCalendar& calendar, ScoreTable& table) {
    // A new file is stamped with this week, so it needs no roll-over.
    if (!file.exists()) return file.createDataFile(calendar, table);
    if (const DataFileProblem problem = file.loadScoreTable(table); problem != DataFileProblem::None) {
        table = blankTable(calendar.thisWeekStart, calendar.thisWeekStart);
        return problem;
    }
    // A clock set back rolls the week over too.
    if (wholeDay(table.row(kChampionRow).weekStart) == wholeDay(calendar.thisWeekStart)) {
        return DataFileProblem::None;
    }
    return file.startNewWeek(calendar, table);
}

}  // namespace

DataFileProblem loadPlayerRecords(NodeFiles& files, const VisitCalendar& calendar, const std::string& userName,
                                  VisitRecords& records) {
    records.calendar = calendar;
    records.values = PlayerValues{};
    records.values.playerName = userName;
    DataFileProblem problem = DataFileProblem::NotLocked;
    {
        DataFile file(files);
        if (const auto lock = file.lock()) {
            problem = loadThisWeek(file, calendar, records.table);
        } else {
            records.table = blankTable(calendar.thisWeekStart, calendar.thisWeekStart);
        }
    }
    copyChampionAndHighScore(records.table, records.values);
    takeCallerRow(records.table, records.values, calendar);
    return problem;
}

}  // namespace dw
