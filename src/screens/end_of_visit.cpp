#include "screens/end_of_visit.h"

#include "league/league_board.h"
#include "records/day_save.h"
#include "screens/bulletins.h"
#include "screens/league_screen.h"
#include "screens/message_rows.h"
#include "screens/score_board.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"
#include "term/local_report.h"
#include "text/upper_case.h"

namespace dw {

namespace {

EndOfVisitReport saveAndOffer(Kit& kit, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd) {
    const DataFileProblem problem = saveDayResult(kit.platform, records, dayEnd);
    reportToSysop(kit, problemLine(problem));
    EndOfVisitReport report = afterSave(kit, config, records);
    report.dataFile = problem;
    return report;
}

}  // namespace

EndOfVisitReport endOfPlay(Kit& kit, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd,
                           const std::function<void()>& redrawSidePanel) {
    clearMessageRows(kit);
    printWithCodes(kit.out, "@X0F THANKS FOR PLAYING ", kLastMessageRow, kMessageColumn);
    kit.input.pauseSeconds(2);
    printWithCodes(kit.out, "Calculating scores ", kLastMessageRow, kMessageColumn);
    kit.input.pauseSeconds(2);

    takeWeekHighScore(records.table, records.values);
    if (redrawSidePanel) redrawSidePanel();

    clearMessageRows(kit);
    printWithCodes(kit.out, "Calculating     ", kLastMessageRow, kMessageColumn);
    kit.input.pauseSeconds(3);
    return saveAndOffer(kit, config, records, dayEnd);
}

EndOfVisitReport saveAfterCarrierLoss(Kit& kit, const GameConfig& config, VisitRecords& records, const DayEnd& dayEnd) {
    return saveAndOffer(kit, config, records, dayEnd);
}

EndOfVisitReport afterSave(Kit& kit, const GameConfig& config, const VisitRecords& records) {
    const BulletinsWritten bulletins = writeBulletins(kit, config, records);
    // With the colour-coded bulletin off, the prompt takes the last message's place.
    if (bulletins.ansiSkipped) {
        offerScores(kit, records, kLastMessageRow, kMessageColumn);
    } else {
        offerScores(kit, records, 21, kMessageColumn);
    }
    return EndOfVisitReport{DataFileProblem::None, bulletins.failed};
}

void offerScores(Kit& kit, const VisitRecords& records, int row, int column) {
    printWithCodes(kit.out, "@X0EWANT TO SEE THE SCORES?", row, column);
    if (!answerYesNo(kit)) return;
    showScores(kit, records);
    printWithCodes(kit.out, "@X0DP@X05ress @X0DA@X05ny @X0DK@X05ey", 20, kMessageColumn + 30);
    if (!records.showLeagueBoard) {
        kit.input.waitKey();
        return;
    }
    printWithCodes(kit.out, "@X0DL@X05 for the League Board", 21, kMessageColumn + 30);
    if (upperCase(kit.input.waitKey()) != kLeagueBoardKey) return;
    records.showLeagueBoard();
    printWithCodes(kit.out, "@X0DP@X05ress @X0DA@X05ny @X0DK@X05ey", kLeagueBoardLines + 1, kMessageColumn + 30);
    kit.input.waitKey();
}

}  // namespace dw
