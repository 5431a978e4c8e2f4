#pragma once
// The visit's arrival at the player file: the records' own steps, with a
// problem told to the sysop.
#include <string>

#include "records/data_file.h"
#include "records/records_start_up.h"
#include "term/terminal.h"

namespace dw {

inline DataFileProblem openPlayerRecords(Terminal& term, const VisitCalendar& calendar, const std::string& userName,
                                         VisitRecords& records) {
    const DataFileProblem problem = loadPlayerRecords(term.files(), calendar, userName, records);
    term.reportToSysop(problemLine(problem));
    return problem;
}

}  // namespace dw
