#include "league/league_inbox.h"

#include <algorithm>

#include "league/ftn_address.h"
#include "league/league_check.h"
#include "league/league_outbox.h"
#include "league/league_store.h"

namespace dw {

namespace {

// A file cut short that changed this recently may still be being copied in:
// it is left for the next run, which refuses it if it is still short.
constexpr std::int64_t kStillWritingSeconds = 60;

struct Received {
    std::string name;
    std::string bytes;
    std::size_t size = 0;
    bool members = false;
    std::uint64_t sequence = 0;
    std::int64_t modifiedSeconds = 0;
};

const char* kindText(FolderEntry::Kind kind) {
    switch (kind) {
        case FolderEntry::Kind::Folder: return "a folder";
        case FolderEntry::Kind::Link: return "a symbolic link";
        default: return "a FIFO, socket or device";
    }
}

// What a file still being written looks like when it is read.
bool cutShort(const LeagueVerdict& verdict) {
    return verdict.refusal == Refusal::Unsigned ||
           (verdict.refusal == Refusal::Malformed && verdict.detail == kCutShortDetail);
}

Received readReceived(NodeFiles& files, const std::string& folder, const FolderEntry& entry) {
    Received file;
    file.name = entry.name;
    file.modifiedSeconds = entry.modifiedSeconds;
    file.bytes = files.readFile(folder + "/" + entry.name, kMostLeagueFileBytes + 1).value_or("");
    file.size = file.bytes.size();
    std::string problem;
    const auto message = parseLeagueBody(splitSignedFile(file.bytes).body, problem);
    if (message) {
        file.members = message->kind == LeagueKind::Members;
        file.sequence = message->sequence;
    }
    return file;
}

// Lists first, so that a member who joined in the same batch is known;
// then each sender's files oldest first, so that any order of arrival
// takes the same newest one.
bool takenBefore(const Received& a, const Received& b) {
    // With a list of sequence 9 and standings of 3 and 5, the order is 9, 3, 5. The name settles
    // ties, so the order does not depend on how the folder is listed.
    if (a.members != b.members) return a.members;
    if (a.sequence != b.sequence) return a.sequence < b.sequence;
    return a.name < b.name;
}

class Inbox {
public:
    Inbox(NodeFiles& files, const LeagueConfig& config) : files_(files), config_(config), store_(files, config) {}

    InboxReport run();

private:
    void take(const Received& file);
    void refuse(const Received& file, const LeagueVerdict& verdict);
    void forward(const Received& file, const LeagueMessage& message);
    void cannotForward(const std::string& name, const std::string& box) {
        files_.logLine("League file " + name + " cannot be forwarded to " + box);
    }
    void removeTemporaries();
    std::vector<Received> readInbound();
    std::string inboundPath(const std::string& name) const { return config_.inbound + "/" + name; }

    NodeFiles& files_;
    const LeagueConfig& config_;
    LeagueStore store_;
    std::string hubKey_;
    LeagueState state_;
    MembersList members_;
    bool membersChanged_ = false;
    bool stateChanged_ = false;
    std::vector<std::string> done_;  // taken or already held: removed once the state is written
    InboxReport report_;
};

InboxReport Inbox::run() {
    std::string error;
    hubKey_ = hubPublicKey(files_, config_, error);
    const auto held = hubKey_.empty() ? nullptr : store_.lock();
    if (!held) {
        files_.logLine("League inbox not read: " +
                       (hubKey_.empty() ? error : config_.ownFile(kLeagueLockName) + " cannot be locked"));
        report_.failed = true;
        return report_;
    }
    removeTemporaries();
    state_ = store_.loadState();
    members_ = store_.loadMembers(hubKey_);
    std::vector<Received> files = readInbound();
    std::sort(files.begin(), files.end(), takenBefore);
    for (const Received& file : files) take(file);

    bool written = !membersChanged_ || store_.writeMembers(members_.bytes);
    written = written && (!stateChanged_ || store_.writeState(state_));
    if (!written) {
        files_.logLine("League file " + config_.ownFile(kLeagueStateName) + " cannot be written: nothing taken");
        report_.failed = true;
        return report_;
    }
    for (const std::string& name : done_) files_.removeFile(inboundPath(name));
    if ((stateChanged_ || membersChanged_) && !config_.isHub()) store_.writeBulletins(state_);
    return report_;
}

// Writes killed part-way leave temporaries; every writer holds the lock we hold.
void Inbox::removeTemporaries() {
    for (const char* name : {kLeagueStateName, kLeagueMembersName})
        files_.removeStaleTemporaries(config_.ownFile(name));
    for (const std::string* bulletin : {&config_.asciiBulletin, &config_.ansiBulletin}) {
        if (!bulletin->empty()) files_.removeStaleTemporaries(*bulletin);
    }
}

// The league's files of the box; anything else under their names is told of and left.
std::vector<Received> Inbox::readInbound() {
    std::vector<Received> files;
    for (const FolderEntry& entry : files_.listEntries(config_.inbound)) {
        // Dot names are files still being written, binkd's or anyone's.
        if (entry.name.starts_with('.') || !isLeagueFileName(entry.name)) continue;
        if (entry.kind == FolderEntry::Kind::Regular) {
            files.push_back(readReceived(files_, config_.inbound, entry));
            continue;
        }
        files_.logLine("League file " + inboundPath(entry.name) + " is not a regular file but " + kindText(entry.kind) +
                       ": left where it is");
    }
    return files;
}

void Inbox::take(const Received& file) {
    const std::map<std::string, std::uint64_t> taken = takenSequences(state_);
    const LeagueCheckContext context{config_.league,    config_.hubAddress, hubKey_,
                                     &members_.members, members_.sequence,  &taken};
    const LeagueVerdict verdict = checkLeagueFile(file.bytes, file.size, context);
    const auto held = state_.standings.find(verdict.message.from);
    if (verdict.refusal == Refusal::Replayed &&
        (file.bytes == members_.bytes || (held != state_.standings.end() && held->second.bytes == file.bytes))) {
        // The very file already held (sent twice, or binkd's renamed copy): LEAGUE.DAT keeps its bytes.
        files_.logLine("League file " + inboundPath(file.name) + " already taken from " + verdict.message.from +
                       ", sequence " + std::to_string(verdict.message.sequence) + ": removed");
        done_.push_back(file.name);
        return;
    }
    const std::int64_t age = std::max<std::int64_t>(0, files_.wallSeconds() - file.modifiedSeconds);
    if (cutShort(verdict) && age < kStillWritingSeconds) {
        files_.logLine("League file " + inboundPath(file.name) + " is cut short and changed " + std::to_string(age) +
                       " s ago: left for the next run");
        return;
    }
    if (verdict.refusal != Refusal::None) return refuse(file, verdict);
    const LeagueMessage& message = verdict.message;
    if (message.kind == LeagueKind::Members) {
        members_ = {message.sequence, message.members, file.bytes};
        membersChanged_ = true;
        // A BBS taken out of the league leaves the board with it.
        stateChanged_ |= keepMembersOnly(state_, members_.members, config_.hubAddress);
    } else {
        takeStanding(state_, {message.sequence, file.bytes, message});
        stateChanged_ = true;
        if (config_.isHub()) forward(file, message);
    }
    ++report_.taken;
    files_.logLine("League file " + inboundPath(file.name) + " taken from " + message.from + ", sequence " +
                   std::to_string(message.sequence));
    done_.push_back(file.name);
}

void Inbox::refuse(const Received& file, const LeagueVerdict& verdict) {
    ++report_.refused;
    const std::string aside = config_.inbound + "/refused";
    std::string target = aside + "/" + file.name;
    bool moved = files_.makeFolder(aside);
    // Never over an earlier refused file of the same name.
    for (int k = 1; moved && !files_.moveFile(inboundPath(file.name), target); ++k) {
        moved = k < 1000;
        target = aside + "/" + file.name + "." + std::to_string(k);
    }
    files_.logLine("League file " + inboundPath(file.name) + " refused, " + refusalText(verdict) + "; " +
                   (moved ? "moved to " + target : "left where it is"));
}

// Under the sender's own name for the file, whatever binkd named the copy it received.
void Inbox::forward(const Received& file, const LeagueMessage& message) {
    const std::string name = standingFileName(message.from, message.standing.week, message.sequence);
    for (const LeagueMember& member : members_.members) {
        if (member.address == message.from) continue;
        const std::string box = memberBox(config_, member.address);
        if (files_.makeFolder(box) && putInOutbox(files_, box, name, file.bytes)) {
            ++report_.forwarded;
        } else {
            cannotForward(name, box);
        }
    }
}

}  // namespace

InboxReport runLeagueInbox(NodeFiles& files, const LeagueConfig& config) { return Inbox(files, config).run(); }

std::string memberBox(const LeagueConfig& config, const std::string& address) {
    return config.outbound + "/" + addressStem(address);
}

}  // namespace dw
