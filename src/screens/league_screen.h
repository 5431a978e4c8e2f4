#pragma once
// The league as the door shows it: with LEAGUE.CFG in the node folder the
// visit sends its standing after each save, and the score board leads to
// the league board by one more key. Without it nothing changes.
#include <optional>

#include "league/league_config.h"
#include "records/caller_row.h"
#include "records/data_file.h"
#include "records/player_values.h"
#include "term/terminal.h"

namespace dw {

// The league of a BBS that is in one; a bad league file is one line in the
// sysop's log and no league.
std::optional<LeagueConfig> joinLeague(Terminal& term);

// Saves the day's result; in a league (league not null) a save that
// succeeded sends the standing, under the same lock.
DataFileProblem saveDayResult(Terminal& term, VisitRecords& records, const DayEnd& dayEnd, const LeagueConfig* league);

// The board of a door server's BBSes, whose folders are in bbsFolders.
LeagueConfig doorServerLeague(const std::string& bbsFolders);

void showLeagueBoard(Terminal& term, const LeagueConfig& config);

// The key that leads from the score board to the league board.
inline constexpr char kLeagueBoardKey = 'L';

}  // namespace dw
