/*
 * Runs the closing steps of a visit: record and save the day, write the bulletins, then offer the
 * score board. Both saving entries meet in saveAndOffer, which hands on to afterSave, itself an
 * entry when there is nothing to save. A failed save does not stop the sequence; it travels back
 * in the report.
 */
#include "screens/end_of_visit.h"

#include "league/league_board.h"
#include "screens/bulletins.h"
#include "screens/league_screen.h"
#include "screens/message_rows.h"
#include "screens/score_board.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"

namespace dw {

namespace {

EndOfVisitReport saveAndOffer(Terminal& term, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd,
                              const LeagueConfig* league) {
    const DataFileProblem problem = saveDayResult(term, records, dayEnd, league);
    // problemLine gives an empty string for None, so this call is made after a good save too.
    term.reportToSysop(problemLine(problem));
    EndOfVisitReport report = afterSave(term, config, records, league);
    // afterSave reports None because it knows nothing of a save, so the real outcome is filled in
    // here.
    report.dataFile = problem;
    return report;
}

}  // namespace

EndOfVisitReport endOfPlay(Terminal& term, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd,
                           const std::function<void()>& redrawSidePanel, const LeagueConfig* league) {
    clearMessageRows(term);
    printWithCodes(term, "@X0F THANKS FOR PLAYING ", kLastMessageRow, kMessageColumn);
    term.pauseSeconds(2);
    printWithCodes(term, "Calculating scores ", kLastMessageRow, kMessageColumn);
    term.pauseSeconds(2);

    // Has to come before the redraw, which shows records.values, and before the save, which may
    // replace the table read here.
    takeWeekHighScore(records.table, records.values);
    if (redrawSidePanel) redrawSidePanel();

    clearMessageRows(term);
    printWithCodes(term, "Calculating     ", kLastMessageRow, kMessageColumn);
    term.pauseSeconds(3);
    return saveAndOffer(term, config, records, dayEnd, league);
}

EndOfVisitReport saveAfterCarrierLoss(Terminal& term, const GameConfig& config, VisitRecords& records,
                                      const DayEnd& dayEnd, const LeagueConfig* league) {
    return saveAndOffer(term, config, records, dayEnd, league);
}

EndOfVisitReport afterSave(Terminal& term, const GameConfig& config, const VisitRecords& records,
                           const LeagueConfig* league) {
    const BulletinsWritten bulletins = writeBulletins(term, config, records);
    // With the colour-coded bulletin off, the prompt takes the last message's place.
    if (bulletins.ansiSkipped) {
        offerScores(term, records, kLastMessageRow, kMessageColumn, league);
    } else {
        offerScores(term, records, 21, kMessageColumn, league);
    }
    return EndOfVisitReport{DataFileProblem::None, bulletins.failed};
}

void offerScores(Terminal& term, const VisitRecords& records, int row, int column, const LeagueConfig* league) {
    printWithCodes(term, "@X0EWANT TO SEE THE SCORES?", row, column);
    if (!answerYesNo(term)) return;
    showScores(term, records);
    printWithCodes(term, "@X0DP@X05ress @X0DA@X05ny @X0DK@X05ey", 20, kMessageColumn + 30);
    // Without a league, the next key ends the offer; with one, that same key press decides whether
    // the league board follows.
    if (!league) {
        term.waitKey();
        return;
    }
    printWithCodes(term, "@X0DL@X05 for the League Board", 21, kMessageColumn + 30);
    if (term.waitKey().upper() != kLeagueBoardKey) return;
    showLeagueBoard(term, *league);
    // The row is derived from kLeagueBoardLines, so the prompt moves down if the board gains
    // lines.
    printWithCodes(term, "@X0DP@X05ress @X0DA@X05ny @X0DK@X05ey", kLeagueBoardLines + 1, kMessageColumn + 30);
    term.waitKey();
}

}  // namespace dw
