#pragma once
// This BBS's standing for the week, signed and put in the hub's outbound
// box after every save of DUCTW.DAT.
#include "league/league_config.h"
#include "league/league_message.h"
#include "platform/node_files.h"
#include "records/score_table.h"

namespace dw {

// The week's players of the table (free rows left out, names without
// their padding), its champion and its best week ever.
LeagueStanding standingOf(const ScoreTable& table, std::int64_t week, const std::string& bbsName);

// Signs the standing, writes it to the outbound box under a temporary name
// renamed into place (one file per BBS and week, replacing the earlier one)
// and takes it into this BBS's own league file. False, with the sysop's
// log told why, when it could not.
bool exportStanding(NodeFiles& platform, const LeagueConfig& config, const ScoreTable& table);

}  // namespace dw
