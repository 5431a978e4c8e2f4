#pragma once
// The league's own files beside the league file: LEAGUE.DAT (what was
// taken), LEAGUE.MEM (the hub's signed members' list) and LEAGUE.LCK,
// which every reader and writer of the two holds; and the league
// bulletins. Every write is a temporary file renamed over the old one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "league/league_config.h"
#include "league/league_file_names.h"
#include "league/league_message.h"
#include "league/league_state.h"
#include "platform/node_files.h"

namespace dw {

inline constexpr const char* kLeagueStateName = "LEAGUE.DAT";
inline constexpr const char* kLeagueMembersName = "LEAGUE.MEM";
inline constexpr const char* kLeagueLockName = "LEAGUE.LCK";

struct MembersList {
    std::uint64_t sequence = 0;
    std::vector<LeagueMember> members;
    std::string bytes;  // the signed file, empty when there is none yet
};

class LeagueStore {
public:
    LeagueStore(NodeFiles& files, const LeagueConfig& config) : files_(files), config_(config) {}

    std::unique_ptr<FileLock> lock();
    LeagueState loadState();
    bool writeState(const LeagueState& state);
    // The list as the hub signed it, checked against hubKey; empty when
    // there is none or it does not hold.
    MembersList loadMembers(const std::string& hubKey);
    bool writeMembers(const std::string& bytes);
    // The plain and the colour-coded league bulletin, when configured.
    void writeBulletins(const LeagueState& state);
    // The week the game is in now: the day number of its Sunday.
    std::int64_t currentWeek();
    // A sequence number no earlier file from this BBS can have: above last,
    // and the clock's seconds, so that a lost LEAGUE.DAT starts above it too.
    std::uint64_t nextSequence(std::uint64_t last);

private:
    NodeFiles& files_;
    const LeagueConfig& config_;
};

// The hub's public key: the league file's hub-key, or on the hub itself
// the public half of its secret key; empty with error set when neither.
std::string hubPublicKey(NodeFiles& files, const LeagueConfig& config, std::string& error);

}  // namespace dw
