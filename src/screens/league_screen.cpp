#include "screens/league_screen.h"

#include <memory>

#include "league/league_board.h"
#include "league/league_config.h"
#include "league/league_export.h"
#include "league/league_store.h"
#include "term/colour_code_printer.h"

namespace dw {

namespace {

void showLeagueBoard(Terminal& term, const LeagueConfig& config) {
    LeagueStore store(term.machine(), config);
    // LEAGUE.DAT is only ever replaced whole, so reading it needs no lock.
    const std::int64_t week = store.currentWeek();
    const std::vector<std::string> lines =
        leagueBoardLines(LeagueBoardForm::Screen, config.league, rankLeague(store.loadState(), week), week);
    term.kitClearScreen();
    for (std::size_t i = 0; i < lines.size(); ++i) printWithCodes(term, lines[i], static_cast<int>(i) + 1, 1);
}

}  // namespace

void joinLeague(Terminal& term, VisitRecords& records) {
    LeagueConfigResult result = readLeagueConfig(term.machine(), kLeagueConfigName);
    if (!result.error.empty()) term.machine().logLine("League file " + result.error + ": no league this call");
    if (!result.config) return;
    const auto config = std::make_shared<const LeagueConfig>(std::move(*result.config));
    Terminal* const door = &term;
    const VisitRecords* const visit = &records;
    records.afterDaySave = [door, visit, config] { exportStanding(door->machine(), *config, visit->table); };
    records.showLeagueBoard = [door, config] { showLeagueBoard(*door, *config); };
}

}  // namespace dw
