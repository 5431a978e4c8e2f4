#include "league/league_hub.h"

#include <algorithm>

#include "league/ftn_address.h"
#include "league/league_inbox.h"
#include "league/league_keys.h"
#include "league/league_store.h"

namespace dw {

namespace {

// Puts a file in a member's box; false when it cannot.
bool putInBox(NodeFiles& platform, const LeagueConfig& config, const std::string& address, const std::string& name,
              const std::string& bytes) {
    const std::string box = memberBox(config, address);
    return platform.makeFolder(box) && platform.writeFileAtomic(box + "/" + name, bytes);
}

}  // namespace

bool addLeagueMember(NodeFiles& platform, const LeagueConfig& config, const std::string& address,
                     const std::string& publicKeyText, std::string& error) {
    const auto member = canonicalAddress(address);
    const auto key = keyBytes(publicKeyText, kPublicKeyBytes);
    if (!config.isHub()) return (error = "this league file is not the hub's (address differs from hub)"), false;
    if (!member) return (error = "'" + address + "' is not zone:net/node"), false;
    if (!key) return (error = "'" + publicKeyText + "' is not a public key of --league-keygen"), false;
    const std::string secretKey = readSecretKey(platform, config, error);
    if (secretKey.empty()) return false;
    LeagueStore store(platform, config);
    const auto held = store.lock();
    if (!held) return (error = config.ownFile(kLeagueLockName) + " cannot be locked"), false;

    MembersList list = store.loadMembers(publicKeyOf(secretKey));
    std::erase_if(list.members, [&](const LeagueMember& m) { return m.address == *member; });
    list.members.push_back({*member, *key});
    std::sort(list.members.begin(), list.members.end(),
              [](const LeagueMember& a, const LeagueMember& b) { return a.address < b.address; });
    LeagueMessage message;
    message.league = config.league;
    message.kind = LeagueKind::Members;
    message.from = config.hubAddress;
    message.sequence = store.nextSequence(list.sequence);
    message.members = list.members;
    const std::string bytes = signedLeagueFile(message, secretKey);
    if (bytes.size() > kMostLeagueFileBytes) return (error = "the members' list would be too large"), false;
    if (!store.writeMembers(bytes)) return (error = config.ownFile(kLeagueMembersName) + " cannot be written"), false;

    bool delivered = true;
    for (const LeagueMember& one : list.members) {
        delivered &= putInBox(platform, config, one.address, membersFileName(config.hubAddress), bytes);
    }
    // What the others have sent so far, so that the new member's board is whole at once.
    for (const auto& [sender, standing] : store.loadState().standings) {
        if (sender == *member) continue;
        const std::string name = standingFileName(sender, standing.message.standing.week);
        delivered &= putInBox(platform, config, *member, name, standing.bytes);
    }
    if (!delivered) error = "the list is signed, but a member's box under " + config.outbound + " cannot be written";
    return delivered;
}

}  // namespace dw
