#pragma once
// Whether a received league file may be taken: the pure decision, with
// the reason a refused file is put aside for.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_message.h"

namespace dw {

enum class Refusal {
    None,
    TooLarge,      // more than kMostLeagueFileBytes
    Unsigned,      // no signature line
    Malformed,     // not the league's format, or cut short
    NotMember,     // its sender is not in the members' list (or a list not from the hub)
    BadSignature,  // the sender's key did not sign these bytes
    OtherLeague,   // signed for a league of another name
    Replayed,      // its sequence is not newer than the one taken from that sender
};

// What a file is checked against: this league, its hub and the newest
// sequence taken from each sender so far.
struct LeagueCheckContext {
    std::string league;
    std::string hubAddress;
    std::string hubKey;
    const std::vector<LeagueMember>* members = nullptr;
    std::uint64_t membersSequence = 0;                            // of the list in force
    const std::map<std::string, std::uint64_t>* taken = nullptr;  // standings by sender
};

// The detail of a file that ends before its signature line does.
inline constexpr const char* kCutShortDetail = "cut short or not a league file";

struct LeagueVerdict {
    Refusal refusal = Refusal::None;
    std::string detail;     // for the log: what exactly is wrong
    LeagueMessage message;  // when taken
};

// size is the file's length on disk, bytes at most kMostLeagueFileBytes of it.
LeagueVerdict checkLeagueFile(std::string_view bytes, std::size_t size, const LeagueCheckContext& context);

// "replayed: sequence 3 is not newer than 5 from 21:1/101", for the log.
std::string refusalText(const LeagueVerdict& verdict);

}  // namespace dw
