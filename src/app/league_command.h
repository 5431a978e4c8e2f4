#pragma once
// The league's commands: a key pair, the inbound box taken in (a member's
// or the hub's), a member added to the hub's list or taken out of it.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace dw {

enum class LeagueCommand { Keygen, Import, Hub, AddMember, RemoveMember };

// Runs one command with its operands; what the sysop must read goes to
// out, every problem to the sysop's log. The exit code: 1 when a key, an
// admission or a removal failed; the import is 0 always, as binkd's exec
// has no use for another.
int runLeagueCommand(Platform& platform, LeagueCommand command, const std::vector<std::string>& operands,
                     std::string& out);

}  // namespace dw
