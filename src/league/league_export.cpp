/*
 * Turns a score table into a league standing and sends it to the hub's box. standingOf builds the
 * standing row by row through playerOf. exportStanding reads the key, takes the store's lock,
 * signs the standing and puts it in the outbox, and only then updates the league state and the
 * bulletins.
 */
#include "league/league_export.h"

#include "league/league_outbox.h"
#include "league/league_store.h"
#include "text/text_lines.h"

namespace dw {

namespace {

LeaguePlayer playerOf(const PlayerRecord& record) {
    std::string name = withoutTrailingBlanks(record.name).substr(0, kMostPlayerNameLength);
    // Cutting the name to its greatest length can leave blanks at the new end.
    name = withoutTrailingBlanks(name);
    // Control bytes cannot travel in a line of text.
    for (char& c : name) {
        // Where char is signed, bytes above 0x7F are negative; without the cast they would all
        // become "?".
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    }
    const std::size_t lead = name.find_first_not_of(' ');
    name = lead == std::string::npos ? std::string(kBlankName) : name.substr(lead);
    return {record.weekScore, name};
}

}  // namespace

LeagueStanding standingOf(const ScoreTable& table, std::int64_t week, const std::string& bbsName) {
    LeagueStanding standing;
    standing.week = week;
    standing.bbsName = bbsName;
    standing.champion = playerOf(table.row(kChampionRow));
    standing.best = playerOf(table.row(kHighScoreRow));
    for (int r = kFirstPlayerRow; r <= kTableRows; ++r) {
        const PlayerRecord& record = table.row(r);
        // A score of zero still counts as a player of the week; only negative ones are dropped
        // with the free rows.
        if (isFreeRow(record) || record.weekScore < 0) continue;
        standing.players.push_back(playerOf(record));
    }
    return standing;
}

bool exportStanding(NodeFiles& files, const LeagueConfig& config, const ScoreTable& table) {
    std::string error;
    const std::string secretKey = readSecretKey(files, config, error);
    if (secretKey.empty()) {
        files.logLine("League standing not sent: " + error);
        return false;
    }
    LeagueStore store(files, config);
    // held must last until the return, so that choosing the sequence and storing it are one step
    // to others taking this lock.
    const auto held = store.lock();
    if (!held) {
        files.logLine("League standing not sent: " + config.ownFile(kLeagueLockName) + " cannot be locked");
        return false;
    }
    LeagueState state = store.loadState();
    const auto own = state.standings.find(config.address);
    LeagueMessage message;
    message.league = config.league;
    message.kind = LeagueKind::Standing;
    message.from = config.address;
    message.sequence = store.nextSequence(own == state.standings.end() ? 0 : own->second.sequence);
    message.standing = standingOf(table, store.currentWeek(), config.bbsName);
    const std::string bytes = signedLeagueFile(message, secretKey);

    const std::string name = standingFileName(config.address, message.standing.week, message.sequence);
    files.removeStaleTemporaries(config.ownFile(kLeagueStateName));
    if (!putInOutbox(files, config.outbound, name, bytes)) {
        files.logLine("League standing not sent: " + config.outbound + "/" + name + " cannot be written");
        return false;
    }
    takeStanding(state, {message.sequence, bytes, message});
    // The file is already in the outbox, so a failure here is logged but the export still counts
    // as done.
    if (!store.writeState(state))
        files.logLine("League file " + config.ownFile(kLeagueStateName) + " cannot be written");
    store.writeBulletins(state);
    return true;
}

}  // namespace dw
