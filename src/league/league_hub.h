#pragma once
// The hub's own work: the members' list it signs, a member admitted (the
// list then reaches every member's box and the new member's box gets
// every standing the hub holds), a member's key replaced, and a member
// taken out of the league.
#include <optional>
#include <string>

#include "league/league_config.h"
#include "platform/node_files.h"

namespace dw {

enum class MemberChange {
    Added,
    KeyReplaced,  // a member given another key: files signed with the old one are refused from now on
    KeyKept,      // the same key again: the list is signed and delivered again
};

// Adds the member at address with the public key given as text, or gives
// it that key. Nullopt with error set when it cannot; the list is then
// unchanged.
std::optional<MemberChange> addLeagueMember(NodeFiles& files, const LeagueConfig& config, const std::string& address,
                                            const std::string& publicKeyText, std::string& error);

// Takes the member out: the list signed again without it and delivered to
// the others, its standing dropped from LEAGUE.DAT and its box removed.
// False with error set when it cannot.
bool removeLeagueMember(NodeFiles& files, const LeagueConfig& config, const std::string& address, std::string& error);

}  // namespace dw
