/*
 * Reads and writes the league's own files under the names the config gives, and hands out the lock
 * that guards them. Loading never reports failure: a state or members' list that cannot be used
 * comes back empty. Callers that load, change and write back take lock() first and hold it
 * throughout.
 */
#include "league/league_store.h"

#include <algorithm>
#include <cmath>

#include "league/league_board.h"
#include "league/league_keys.h"
#include "records/serial_date.h"

namespace dw {

namespace {

constexpr std::size_t kMostStateBytes = std::size_t{64} * 1024 * 1024;

std::string boardFile(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
}

}  // namespace

std::unique_ptr<FileLock> LeagueStore::lock() { return files_.lockFile(config_.ownFile(kLeagueLockName)); }

LeagueState LeagueStore::loadState() {
    const std::optional<std::string> bytes = files_.readFile(config_.ownFile(kLeagueStateName), kMostStateBytes);
    return bytes ? decodeLeagueState(*bytes) : LeagueState{};
}

bool LeagueStore::writeState(const LeagueState& state) {
    return files_.writeFileAtomic(config_.ownFile(kLeagueStateName), encodeLeagueState(state));
}

MembersList LeagueStore::loadMembers(const std::string& hubKey) {
    MembersList list;
    const std::optional<std::string> bytes =
        files_.readFile(config_.ownFile(kLeagueMembersName), kMostLeagueFileBytes + 1);
    if (!bytes || bytes->size() > kMostLeagueFileBytes) return list;
    const SignedParts parts = splitSignedFile(*bytes);
    std::string problem;
    const std::optional<LeagueMessage> message = parseLeagueBody(parts.body, problem);
    // A list counts only when it comes from the hub's address and its signature holds under
    // hubKey; otherwise the empty list has sequence 0.
    if (!parts.wellFormed || !message || message->kind != LeagueKind::Members || message->from != config_.hubAddress ||
        !signatureHolds(parts.body, parts.signature, hubKey)) {
        return list;
    }
    return {message->sequence, message->members, *bytes};
}

bool LeagueStore::writeMembers(const std::string& bytes) {
    return files_.writeFileAtomic(config_.ownFile(kLeagueMembersName), bytes);
}

void LeagueStore::writeBulletins(const LeagueState& state) {
    if (config_.asciiBulletin.empty() && config_.ansiBulletin.empty()) return;
    // Read once, so that the ranking and both bulletins speak of the same week.
    const std::int64_t week = currentWeek();
    const LeagueRanking ranking = rankLeague(state, week);
    const std::pair<const std::string*, LeagueBoardForm> bulletins[] = {
        {&config_.asciiBulletin, LeagueBoardForm::Plain}, {&config_.ansiBulletin, LeagueBoardForm::CodedBulletin}};
    for (const auto& [path, form] : bulletins) {
        if (path->empty()) continue;
        if (!files_.writeFileAtomic(*path, boardFile(leagueBoardLines(form, config_.league, ranking, week)))) {
            files_.logLine("League bulletin " + *path + " cannot be written");
        }
    }
}

std::int64_t LeagueStore::currentWeek() { return wholeDay(visitCalendar(files_.now()).thisWeekStart); }

std::uint64_t LeagueStore::nextSequence(std::uint64_t last) {
    const double seconds = std::floor(serialDateOf(files_.now()) * 86400.0);
    // A negative double must not be converted to an unsigned type, hence the test.
    const auto clock = seconds > 0 ? static_cast<std::uint64_t>(seconds) : 0;
    // Rises even when the clock stands still or goes back: after 100, a clock of 50 gives 101 and
    // a clock of 5000 gives 5000.
    return std::max(last + 1, clock);
}

std::string hubPublicKey(NodeFiles& files, const LeagueConfig& config, std::string& error) {
    if (!config.hubKey.empty()) return config.hubKey;
    // With no hub key configured, it is derived from this BBS's own secret key.
    return publicKeyOf(readSecretKey(files, config, error));
}

}  // namespace dw
