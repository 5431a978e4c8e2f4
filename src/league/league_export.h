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

// Signs the standing, puts it in the outbound box under a name of its own
// (the earlier files of the week removed) and takes it into this BBS's own
// league file. False, with the sysop's
// log told why, when it could not.
bool exportStanding(NodeFiles& files, const LeagueConfig& config, const ScoreTable& table);

}  // namespace dw
