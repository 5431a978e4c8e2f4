/*
 * Builds league messages in memory and signs them with key pairs made when the object is built.
 * The constructor fills the key map, standing() composes an unsigned message, and signedBy() turns
 * it into file text with a member's secret key. membersList() publishes the public halves under
 * the hub's own key.
 */
#pragma once
// A small league for the tests: a hub and members with their own keys,
// signed standings and members' lists, and the check context they meet.
#include <map>
#include <string>
#include <vector>

#include "league/league_check.h"
#include "league/league_keys.h"
#include "league/league_message.h"

namespace dw::test {

inline constexpr const char* kTestLeague = "Pipe League";
inline constexpr const char* kTestHub = "21:1/100";

struct TestLeague {
    LeagueKeyPair hub = makeLeagueKeyPair();
    std::map<std::string, LeagueKeyPair> keys;  // by member address

    explicit TestLeague(const std::vector<std::string>& addresses = {"21:1/101", "21:1/102"}) {
        for (const std::string& a : addresses) keys[a] = makeLeagueKeyPair();
    }

    std::vector<LeagueMember> members() const {
        std::vector<LeagueMember> list;
        // The list comes out in address order, since it follows the map and not the order given to
        // the constructor.
        for (const auto& [address, pair] : keys) list.push_back({address, pair.publicKey});
        return list;
    }

    static LeagueMessage standing(const std::string& from, std::uint64_t sequence, std::int64_t week,
                                  std::vector<LeaguePlayer> players, const std::string& bbs = "") {
        LeagueMessage m;
        m.league = kTestLeague;
        m.kind = LeagueKind::Standing;
        m.from = from;
        m.sequence = sequence;
        m.standing.week = week;
        m.standing.bbsName = bbs.empty() ? "BBS " + from : bbs;
        m.standing.champion = {0, "No One Yet"};
        // The first player is taken as the best without comparing scores. This must stay ahead of
        // the move below, which takes the vector's contents.
        m.standing.best = players.empty() ? LeaguePlayer{0, "No One Yet"} : players.front();
        m.standing.players = std::move(players);
        return m;
    }

    std::string signedBy(const std::string& from, const LeagueMessage& message) const {
        // The signer is chosen apart from message.from, so a test can sign one member's message
        // with another's key. An address not in keys, the hub's included, makes at() throw.
        return signedLeagueFile(message, keys.at(from).secretKey);
    }

    std::string membersList(std::uint64_t sequence) const {
        LeagueMessage m;
        m.league = kTestLeague;
        m.kind = LeagueKind::Members;
        m.from = kTestHub;
        m.sequence = sequence;
        m.members = members();
        return signedLeagueFile(m, hub.secretKey);
    }
};

}  // namespace dw::test
