/*
 * Merges the played days held in memory into the caller's values, swaps the table for the file's
 * current contents under the lock, then records and writes the day. The caller is searched for
 * twice because the reload can move the row.
 */
#include "records/day_save.h"

namespace dw {

DataFileProblem saveDayResult(NodeFiles& files, VisitRecords& records, const DayEnd& dayEnd,
                              const std::function<void(const ScoreTable&)>& afterSave) {
    ScoreTable& table = records.table;
    PlayerValues& values = records.values;
    // Days marked played in memory during the visit survive the reload.
    if (const RowSearch before = findPlayerRow(table, values.playerName); before.found) {
        mergePlayedDays(values.callerDayFlags, table.row(before.row).dayFlags);
    }

    DataFile file(files);
    // Held in a local until the function returns, so the load, the write and afterSave share one
    // hold.
    const auto lock = file.lock();
    DataFileProblem problem = DataFileProblem::NotLocked;
    if (lock) problem = file.loadScoreTable(table);

    const RowSearch search = findPlayerRow(table, values.playerName);
    values.callerRow = search.row;
    recordDayResult(table, values, records.calendar, dayEnd, search.found);
    if (problem == DataFileProblem::None) problem = file.saveScoreTable(table);
    if (problem == DataFileProblem::None && afterSave) afterSave(table);
    return problem;
}

}  // namespace dw
