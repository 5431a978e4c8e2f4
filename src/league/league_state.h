#pragma once
// What a BBS has taken from the league: the newest signed standing of
// each sender, kept as the bytes that came. Taking a file is a maximum by
// sequence per sender, so the same files in any order, or twice, leave
// the same state.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "league/league_message.h"

namespace dw {

struct TakenStanding {
    std::uint64_t sequence = 0;
    std::string bytes;  // the signed file as it came
    LeagueMessage message;
    friend bool operator==(const TakenStanding&, const TakenStanding&) = default;
};

struct LeagueState {
    std::map<std::string, TakenStanding> standings;  // by sender's address
    friend bool operator==(const LeagueState&, const LeagueState&) = default;
};

// Keeps standing unless the state holds a newer (or the same) sequence
// from its sender; true when the state changed.
bool takeStanding(LeagueState& state, TakenStanding standing);

// Drops the standings of senders that are neither in members nor the hub;
// true when one was dropped.
bool keepMembersOnly(LeagueState& state, const std::vector<LeagueMember>& members, const std::string& hubAddress);

// The newest sequence taken from each sender.
std::map<std::string, std::uint64_t> takenSequences(const LeagueState& state);

// The state as a file: its signed files one after another, by sender.
std::string encodeLeagueState(const LeagueState& state);
// Every whole file the state file holds; a damaged one is skipped.
LeagueState decodeLeagueState(std::string_view bytes);

}  // namespace dw
