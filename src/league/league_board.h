#pragma once
// The league board: the week's leading players across every BBS with the
// BBS each plays on, the BBSes ranked by their best player, and last
// week's champion, in a framed table of 22 lines for the screen and the
// league bulletins.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "league/league_state.h"

namespace dw {

inline constexpr int kLeagueBoardLines = 22;
inline constexpr std::size_t kLeagueBoardPlayers = 10;
inline constexpr std::size_t kLeagueBoardBbses = 4;

struct LeagueEntry {
    std::int32_t score = 0;
    std::string name;  // the player
    std::string bbs;
    std::string address;
    friend bool operator==(const LeagueEntry&, const LeagueEntry&) = default;
};

struct LeagueRanking {
    std::vector<LeagueEntry> players;     // the leading players of the week, best first
    std::vector<LeagueEntry> bbses;       // each BBS's best player, best first
    std::optional<LeagueEntry> champion;  // last week's best across the league
};

// Only standings of this week (week is the day number of its Sunday) rank;
// those of the week before count for last week's champion alone.
LeagueRanking rankLeague(const LeagueState& state, std::int64_t week, std::size_t mostPlayers = kLeagueBoardPlayers,
                         std::size_t mostBbses = kLeagueBoardBbses);

enum class LeagueBoardForm {
    Plain,          // the plain bulletin: the names as they came
    CodedBulletin,  // "@X" codes for a BBS to show: a name's "@X" is written "@x"
    Screen,         // for the colour-code printer: every byte of a name shows
};

// The 22 lines in the form.
std::vector<std::string> leagueBoardLines(LeagueBoardForm form, const std::string& league, const LeagueRanking& ranking,
                                          std::int64_t week);

}  // namespace dw
