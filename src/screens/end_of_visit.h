#pragma once
// The end of a visit: thanks, the save of the day's result, the bulletins
// and the offer of the score board. Each entry returns where the visit
// goes on to the goodbye, which the visit loop then says.
#include <functional>

#include "door/game_config.h"
#include "league/league_config.h"
#include "records/caller_row.h"
#include "records/data_file.h"
#include "records/player_values.h"
#include "term/terminal.h"

namespace dw {

// What went wrong on the way; the sysop has been told already.
struct EndOfVisitReport {
    DataFileProblem dataFile = DataFileProblem::None;
    bool bulletinFailed = false;
};

// Each takes the visit's league, or null for a BBS in none: its standing
// follows the save, and the score board leads to its board.

// Normal end of play: the messages, the save, the bulletins, the offer.
// redrawSidePanel draws the game screen's side panel from records.values.
EndOfVisitReport endOfPlay(Terminal& term, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd,
                           const std::function<void()>& redrawSidePanel, const LeagueConfig* league = nullptr);

// After a carrier loss: the save without the messages, then the rest.
EndOfVisitReport saveAfterCarrierLoss(Terminal& term, const GameConfig& config, VisitRecords& records,
                                      const DayEnd& dayEnd, const LeagueConfig* league = nullptr);

// When the only load of the call's first day scored nothing: no save,
// only the bulletins and the offer.
EndOfVisitReport afterSave(Terminal& term, const GameConfig& config, const VisitRecords& records,
                           const LeagueConfig* league = nullptr);

// "WANT TO SEE THE SCORES?" at the prompt position; Y shows the board and
// waits for a key, N returns at once, other keys are ignored.
void offerScores(Terminal& term, const VisitRecords& records, int row, int column,
                 const LeagueConfig* league = nullptr);

}  // namespace dw
