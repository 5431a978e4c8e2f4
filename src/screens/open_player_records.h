#pragma once
// The visit's arrival at the player file: the records' own steps, with a
// problem told to the sysop.
#include <string>

#include "records/data_file.h"
#include "records/records_start_up.h"
#include "term/kit.h"
#include "term/local_report.h"

namespace dw {

inline DataFileProblem openPlayerRecords(Kit& kit, const VisitCalendar& calendar, const std::string& userName,
                                         VisitRecords& records) {
    const DataFileProblem problem = loadPlayerRecords(kit.platform, calendar, userName, records);
    reportToSysop(kit, problemLine(problem));
    return problem;
}

}  // namespace dw
