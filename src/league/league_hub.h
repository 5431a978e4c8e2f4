#pragma once
// The hub's own work: the members' list it signs, and a new member's
// admission, after which the list reaches every member's box and the
// new member's box gets every standing the hub holds.
#include <string>

#include "league/league_config.h"
#include "platform/node_files.h"

namespace dw {

// Adds (or gives a new key to) the member at address with the public key
// given as text. False with error set when it cannot; the list is then
// unchanged.
bool addLeagueMember(NodeFiles& platform, const LeagueConfig& config, const std::string& address,
                     const std::string& publicKeyText, std::string& error);

}  // namespace dw
