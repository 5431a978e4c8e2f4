#pragma once
// The player-file steps of a caller's arrival: create the file when it is
// missing, load it, take the champion and high-score copies, roll the
// week over when the file belongs to another week, and find or set up
// the caller's row.
#include <string>

#include "platform/node_files.h"
#include "records/data_file.h"
#include "records/player_values.h"

namespace dw {

// The steps on the file alone. On a problem the file is left as it is and
// the visit goes on with what the file would have held (blank rows when
// it could not be read).
DataFileProblem loadPlayerRecords(NodeFiles& files, const VisitCalendar& calendar, const std::string& userName,
                                  VisitRecords& records);

}  // namespace dw
