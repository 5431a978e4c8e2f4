#pragma once
// The league's one file format: text lines that a sysop can read, the
// last of them the sender's signature of every byte before it.
//
//   DUCTWRIGHT LEAGUE 1
//   league <name>
//   kind standing | members
//   from <address>
//   sequence <number>
//   then, for a standing:                 for a members' list:
//   week <day number of its Sunday>       member <address> <public key>
//   bbs <name>                            ...
//   champion <points> <name>
//   best <points> <name>
//   player <points> <name>
//   ...
//   sig <signature>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dw {

// No league file is read past this many bytes.
inline constexpr std::size_t kMostLeagueFileBytes = 65536;
inline constexpr std::size_t kMostLeagueNameLength = 40;
inline constexpr std::size_t kMostPlayerNameLength = 25;
inline constexpr std::size_t kMostStandingPlayers = 73;

enum class LeagueKind { Standing, Members };

struct LeaguePlayer {
    std::int32_t score = 0;
    std::string name;
    friend bool operator==(const LeaguePlayer&, const LeaguePlayer&) = default;
};

// One BBS's week: its players by score, last week's champion, the best week ever.
struct LeagueStanding {
    std::int64_t week = 0;  // the whole-day number of the week's Sunday
    std::string bbsName;
    LeaguePlayer champion;
    LeaguePlayer best;
    std::vector<LeaguePlayer> players;
    friend bool operator==(const LeagueStanding&, const LeagueStanding&) = default;
};

struct LeagueMember {
    std::string address;    // canonical
    std::string publicKey;  // 32 bytes
    friend bool operator==(const LeagueMember&, const LeagueMember&) = default;
};

struct LeagueMessage {
    std::string league;
    LeagueKind kind = LeagueKind::Standing;
    std::string from;  // canonical address
    std::uint64_t sequence = 0;
    LeagueStanding standing;            // kind Standing
    std::vector<LeagueMember> members;  // kind Members
    friend bool operator==(const LeagueMessage&, const LeagueMessage&) = default;
};

// Text a line may carry: code page 437 without control bytes, not empty,
// no blank at either end, at most most bytes.
bool fairLeagueText(std::string_view text, std::size_t most);

// Everything the signature covers.
std::string encodeLeagueBody(const LeagueMessage& message);
// The body followed by its signature line.
std::string signedLeagueFile(const LeagueMessage& message, std::string_view secretKey);

// A file cut into the body and its signature's bytes.
struct SignedParts {
    std::string_view body;
    std::string signature;  // empty when the file has no signature line
    bool wellFormed = false;
};
SignedParts splitSignedFile(std::string_view bytes);

// The message a body holds; nullopt with problem telling what is wrong.
std::optional<LeagueMessage> parseLeagueBody(std::string_view body, std::string& problem);

}  // namespace dw
