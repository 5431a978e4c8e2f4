#pragma once
// A door server's BBSes as one league whose members live on this machine:
// each BBS's standing of the week read straight from its own score file,
// so the league's board shows every BBS's players with the BBS beside each.
#include <cstdint>
#include <string>

#include "league/league_state.h"
#include "platform/node_files.h"

namespace dw {

inline constexpr const char* kAllBbsesLeague = "All BBSes";

// The standings of the BBSes whose folders are in folder (each named by
// its tag, with its DUCTW.DAT); a file that is missing or damaged, or of
// another week than week, has none.
LeagueState doorServerState(NodeFiles& files, const std::string& folder, std::int64_t week);

}  // namespace dw
