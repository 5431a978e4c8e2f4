/*
 * Ties the league code to the terminal. A LeagueConfig comes either from the node's league file or
 * from a door server's folder list, and its doorServerFolder then decides where the standings are
 * read from and whether a save sends one.
 */
#include "screens/league_screen.h"

#include "league/door_server_board.h"
#include "league/league_board.h"
#include "league/league_config.h"
#include "league/league_export.h"
#include "league/league_store.h"
#include "records/day_save.h"
#include "term/colour_code_printer.h"

namespace dw {

void showLeagueBoard(Terminal& term, const LeagueConfig& config) {
    // Needed for a door server too, since the week number comes from the store in both cases.
    LeagueStore store(term.files(), config);
    // LEAGUE.DAT is only ever replaced whole, so reading it needs no lock.
    const std::int64_t week = store.currentWeek();
    const LeagueState state = config.doorServerFolder.empty()
                                  ? store.loadState()
                                  : doorServerState(term.files(), config.doorServerFolder, week);
    const std::vector<std::string> lines =
        leagueBoardLines(LeagueBoardForm::Screen, config.league, rankLeague(state, week), week);
    term.kitClearScreen();
    for (std::size_t i = 0; i < lines.size(); ++i) printWithCodes(term, lines[i], static_cast<int>(i) + 1, 1);
}

LeagueConfig doorServerLeague(const std::string& bbsFolders) {
    LeagueConfig config;
    config.league = kAllBbsesLeague;
    config.doorServerFolder = bbsFolders;
    return config;
}

std::optional<LeagueConfig> joinLeague(Terminal& term) {
    LeagueConfigResult result = readLeagueConfig(term.files(), kLeagueConfigName);
    if (!result.error.empty()) term.files().logLine("League file " + result.error + ": no league this call");
    return std::move(result.config);
}

DataFileProblem saveDayResult(Terminal& term, VisitRecords& records, const DayEnd& dayEnd, const LeagueConfig* league) {
    // A config with a door server folder saves as if there were no league: its board is read from
    // the folders, so nothing is exported.
    if (!league || !league->doorServerFolder.empty()) return saveDayResult(term.files(), records, dayEnd);
    return saveDayResult(term.files(), records, dayEnd,
                         [&](const ScoreTable& table) { exportStanding(term.files(), *league, table); });
}

}  // namespace dw
