/*
 * Merges signed standings into a map by sender and turns that map into file bytes and back.
 * Decoding feeds each standing through takeStanding(), the same rule that live arrivals follow, so
 * a sender found twice ends with its highest sequence.
 */
#include "league/league_state.h"

#include <algorithm>

namespace dw {

bool takeStanding(LeagueState& state, TakenStanding standing) {
    auto [at, fresh] = state.standings.try_emplace(standing.message.from);
    // A fresh entry starts at sequence 0, so fresh is tested first to let a first standing
    // numbered 0 in. With 7 held, 5 and 7 are turned away and 8 replaces it.
    if (!fresh && at->second.sequence >= standing.sequence) return false;
    at->second = std::move(standing);
    return true;
}

bool keepMembersOnly(LeagueState& state, const std::vector<LeagueMember>& members, const std::string& hubAddress) {
    return std::erase_if(state.standings, [&](const auto& entry) {
               const std::string& sender = entry.first;
               return sender != hubAddress && std::none_of(members.begin(), members.end(),
                                                           [&](const LeagueMember& m) { return m.address == sender; });
           }) > 0;
}

std::map<std::string, std::uint64_t> takenSequences(const LeagueState& state) {
    std::map<std::string, std::uint64_t> sequences;
    for (const auto& [address, standing] : state.standings) sequences[address] = standing.sequence;
    return sequences;
}

std::string encodeLeagueState(const LeagueState& state) {
    std::string bytes;
    for (const auto& entry : state.standings) bytes += entry.second.bytes;
    return bytes;
}

LeagueState decodeLeagueState(std::string_view bytes) {
    LeagueState state;
    // Each file ends with its signature line.
    while (!bytes.empty()) {
        std::size_t end = bytes.find("\nsig ");
        // The search starts past the newline that precedes "sig", so it finds the end of the
        // signature line; a tail without one ends the loop.
        end = end == std::string_view::npos ? end : bytes.find('\n', end + 1);
        if (end == std::string_view::npos) break;
        const std::string_view file = bytes.substr(0, end + 1);
        bytes.remove_prefix(end + 1);
        const SignedParts parts = splitSignedFile(file);
        std::string problem;
        std::optional<LeagueMessage> message = parseLeagueBody(parts.body, problem);
        // The bytes were already cut off above, so skipping a damaged file still moves on to the
        // next.
        if (!parts.wellFormed || !message || message->kind != LeagueKind::Standing) continue;
        const std::uint64_t sequence = message->sequence;
        takeStanding(state, {sequence, std::string(file), std::move(*message)});
    }
    return state;
}

}  // namespace dw
