#pragma once
// The league as the door shows it: with LEAGUE.CFG in the node folder the
// visit sends its standing after each save, and the score board leads to
// the league board by one more key. Without it nothing changes.
#include "records/player_values.h"
#include "term/terminal.h"

namespace dw {

// Reads LEAGUE.CFG and, when it is good, sets the visit's league hooks; a
// bad league file is one line in the sysop's log and no league.
void joinLeague(Terminal& term, VisitRecords& records);

// The key that leads from the score board to the league board.
inline constexpr char kLeagueBoardKey = 'L';

}  // namespace dw
