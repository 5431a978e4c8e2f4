#pragma once
// The save at the end of a day's play: reload, record, sort, write, all
// under the nodes' shared lock, so two nodes saving together both keep
// their results.
#include <functional>

#include "platform/node_files.h"
#include "records/caller_row.h"
#include "records/data_file.h"

namespace dw {

// Reloads the table so that what other nodes saved meanwhile stays, finds
// the caller's row again and records the day. On a problem the day is
// still recorded in the table in memory (the bulletins and the board show
// it) and the file is left as it is. afterSave, when given, follows a
// save that succeeded, under the same lock, with the table as saved.
DataFileProblem saveDayResult(NodeFiles& files, VisitRecords& records, const DayEnd& dayEnd,
                              const std::function<void(const ScoreTable&)>& afterSave = {});

}  // namespace dw
