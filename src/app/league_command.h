#pragma once
// The league's commands: a key pair, the inbound box taken in (a member's
// or the hub's), a member added to the hub's list.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace dw {

enum class LeagueCommand { Keygen, Import, Hub, AddMember };

// Runs one command with its operands; what the sysop must read goes to
// out, every problem to the sysop's log. Always 0, as the door is.
int runLeagueCommand(Platform& platform, LeagueCommand command, const std::vector<std::string>& operands,
                     std::string& out);

}  // namespace dw
