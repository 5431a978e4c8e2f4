#pragma once
// The inbound box's files taken in: each checked, the good ones merged
// into LEAGUE.DAT (a members' list into LEAGUE.MEM), the rest put aside
// in the box's "refused" folder with one line in the sysop's log. On the
// hub each standing taken is also forwarded to every other member's box.
// Only whole files of the league's own name (*.dwl) in the box are read:
// binkd keeps files it is still receiving in its temporary inbound.
#include "league/league_config.h"
#include "platform/node_files.h"

namespace dw {

struct InboxReport {
    int taken = 0;
    int refused = 0;
    int forwarded = 0;    // copies put in members' boxes (the hub)
    bool failed = false;  // the lock or a write failed: nothing was removed
};

InboxReport runLeagueInbox(NodeFiles& files, const LeagueConfig& config);

// Where the hub keeps the outbound box of a member.
std::string memberBox(const LeagueConfig& config, const std::string& address);

}  // namespace dw
