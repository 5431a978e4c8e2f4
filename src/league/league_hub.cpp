/*
 * Admits, re-keys and removes league members on the hub. Both entry points work through one
 * MembersEdit: open() reads the hub's secret key, takes the store's lock and loads the list, the
 * caller changes members(), and sign() numbers, signs, stores and delivers the result. The lock
 * stays held until the edit goes out of scope, so the state and the boxes handled after sign() are
 * covered too. A box that cannot be written does not undo the signed list; it is reported as an
 * error at the end.
 */
#include "league/league_hub.h"

#include <algorithm>

#include "league/ftn_address.h"
#include "league/league_inbox.h"
#include "league/league_keys.h"
#include "league/league_outbox.h"
#include "league/league_store.h"

namespace dw {

namespace {

// Puts a file in a member's box; false when it cannot.
bool putInBox(NodeFiles& files, const LeagueConfig& config, const std::string& address, const std::string& name,
              const std::string& bytes) {
    const std::string box = memberBox(config, address);
    // The folder comes first, since a member just admitted may have no box yet.
    return files.makeFolder(box) && putInOutbox(files, box, name, bytes);
}

// The hub's members' list held under the lock, changed and signed again.
class MembersEdit {
public:
    MembersEdit(NodeFiles& files, const LeagueConfig& config) : files_(files), config_(config), store_(files, config) {}

    // False with error set when the hub's key or lock cannot be had.
    bool open(std::string& error) {
        if (!config_.isHub()) return (error = "this league file is not the hub's (address differs from hub)"), false;
        secretKey_ = readSecretKey(files_, config_, error);
        if (secretKey_.empty()) return false;
        // Locked before the list is read, so that no other holder of the lock can change it
        // between this read and the write in sign().
        held_ = store_.lock();
        if (!held_) return (error = config_.ownFile(kLeagueLockName) + " cannot be locked"), false;
        list_ = store_.loadMembers(publicKeyOf(secretKey_));
        return true;
    }

    std::vector<LeagueMember>& members() { return list_.members; }
    LeagueStore& store() { return store_; }

    // The list signed and written as LEAGUE.MEM, then put in every member's
    // box (delivered() says whether each one could be written).
    bool sign(std::string& error) {
        // Plain text order, so the file does not depend on the order of admission: 1:10/1 comes
        // before 1:9/1 because '1' sorts before '9'.
        std::sort(list_.members.begin(), list_.members.end(),
                  [](const LeagueMember& a, const LeagueMember& b) { return a.address < b.address; });
        LeagueMessage message;
        message.league = config_.league;
        message.kind = LeagueKind::Members;
        message.from = config_.hubAddress;
        message.sequence = store_.nextSequence(list_.sequence);
        message.members = list_.members;
        const std::string bytes = signedLeagueFile(message, secretKey_);
        // Checked before anything is written: loadMembers() takes a file over this limit for no
        // list at all.
        if (bytes.size() > kMostLeagueFileBytes) return (error = "the members' list would be too large"), false;
        if (!store_.writeMembers(bytes)) {
            return (error = config_.ownFile(kLeagueMembersName) + " cannot be written"), false;
        }
        list_.sequence = message.sequence;
        const std::string name = membersFileName(config_.hubAddress, message.sequence);
        // The &= does not short-circuit, so one box that fails is remembered while the remaining
        // members still get their copy.
        for (const LeagueMember& one : list_.members) delivered_ &= putInBox(files_, config_, one.address, name, bytes);
        return true;
    }
    bool delivered() const { return delivered_; }

private:
    NodeFiles& files_;
    const LeagueConfig& config_;
    LeagueStore store_;
    std::string secretKey_;
    std::unique_ptr<FileLock> held_;
    MembersList list_;
    bool delivered_ = true;
};

std::string boxProblem(const LeagueConfig& config) {
    return "the list is signed, but a member's box under " + config.outbound + " cannot be written";
}

}  // namespace

std::optional<MemberChange> addLeagueMember(NodeFiles& files, const LeagueConfig& config, const std::string& address,
                                            const std::string& publicKeyText, std::string& error) {
    // Members are found by comparing address text, so the address must be in its canonical form
    // first.
    const auto member = canonicalAddress(address);
    const auto key = keyBytes(publicKeyText, kPublicKeyBytes);
    if (!member) return (error = "'" + address + "' is not zone:net/node"), std::nullopt;
    if (!key) return (error = "'" + publicKeyText + "' is not a public key of --league-keygen"), std::nullopt;
    MembersEdit edit(files, config);
    if (!edit.open(error)) return std::nullopt;

    std::vector<LeagueMember>& members = edit.members();
    const auto known =
        std::find_if(members.begin(), members.end(), [&](const LeagueMember& m) { return m.address == *member; });
    MemberChange change = MemberChange::Added;
    if (known != members.end()) {
        // Compared before the assignment below overwrites the old key. A key that is kept still
        // goes on to sign(), which sends every member a fresh copy under a higher sequence.
        change = known->publicKey == *key ? MemberChange::KeyKept : MemberChange::KeyReplaced;
        known->publicKey = *key;
    } else {
        members.push_back({*member, *key});
    }
    // sign() sorts the vector, so known must not be used past this point.
    if (!edit.sign(error)) return std::nullopt;
    bool delivered = edit.delivered();
    // What the others have sent so far, so that the new member's board is whole at once.
    for (const auto& [sender, standing] : edit.store().loadState().standings) {
        // A member given another key may already have a standing here; it is not sent its own.
        if (sender == *member) continue;
        const std::string name = standingFileName(sender, standing.message.standing.week, standing.sequence);
        delivered &= putInBox(files, config, *member, name, standing.bytes);
    }
    if (!delivered) return (error = boxProblem(config)), std::nullopt;
    return change;
}

bool removeLeagueMember(NodeFiles& files, const LeagueConfig& config, const std::string& address, std::string& error) {
    const auto member = canonicalAddress(address);
    if (!member) return (error = "'" + address + "' is not zone:net/node"), false;
    MembersEdit edit(files, config);
    if (!edit.open(error)) return false;
    // An address that is not on the list ends here, before a sequence number is used or any file
    // is written.
    if (std::erase_if(edit.members(), [&](const LeagueMember& m) { return m.address == *member; }) == 0) {
        return (error = *member + " is not a member"), false;
    }
    if (!edit.sign(error)) return false;
    LeagueState state = edit.store().loadState();
    // Done after signing, so a list that cannot be signed leaves the state alone. The state file
    // is rewritten only when the member had a standing in it.
    if (state.standings.erase(*member) > 0 && !edit.store().writeState(state)) {
        return (error = "the list is signed, but " + config.ownFile(kLeagueStateName) + " cannot be written"), false;
    }
    // Its standings still waiting in the others' boxes go too.
    for (const LeagueMember& other : edit.members()) {
        removeFromBox(files, memberBox(config, other.address),
                      [&](const std::string& name) { return isStandingFileOf(name, *member); });
    }
    const std::string box = memberBox(config, *member);
    // Whatever is waiting in the box is dropped, whichever sender it came from, before the folder
    // itself is removed.
    removeFromBox(files, box, [](const std::string&) { return true; });
    if (!files.removeFolder(box)) return (error = "the list is signed, but " + box + " cannot be removed"), false;
    if (!edit.delivered()) return (error = boxProblem(config)), false;
    return true;
}

}  // namespace dw
