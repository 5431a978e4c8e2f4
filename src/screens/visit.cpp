#include "screens/visit.h"

#include "door/door_exit.h"
#include "records/day_rules.h"
#include "records/day_save.h"
#include "screens/bulletins.h"
#include "screens/day_ladder.h"
#include "screens/end_of_visit.h"
#include "screens/goodbye.h"
#include "screens/instructions.h"
#include "screens/league_screen.h"
#include "screens/load_end.h"
#include "screens/main_menu.h"
#include "screens/open_player_records.h"
#include "screens/score_board.h"
#include "screens/title_screen.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"

namespace dw {

Visit::Visit(Terminal& term, VisitSupervision& supervisor, const StartedCall& call)
    : term_(term), supervisor_(supervisor), call_(call), play_(term, load_) {
    records_.calendar = visitCalendar(term.now());
    visit_.gamesPerTurn = call.config.gamesPerTurn;
    visit_.turnsPerCall = call.config.turnsPerCall;
    // A door server's caller plays in his BBS's folder, beside the others'.
    league_ = call.bbs.empty() ? joinLeague(term_) : doorServerLeague("..");
}

void Visit::run() {
    // From here a forced end has play to score and save.
    supervisor_.setLeaveEvent(LeaveEvent::SavePlay);
    openPlayerRecords(term_, records_.calendar, call_.caller.userName, records_);
    Step step = Step::DayCheck;
    for (;;) {
        try {
            for (;;) step = runStep(step);
        } catch (const LeaveCall&) {
            leaveHandler();
            step = visit_.loadBegun ? Step::LeakTest : Step::LeaveUnplayed;
        }
    }
}

// The game's side of a forced end: the sysop is told, and the play in
// progress is scored and saved before the next key wait ends the call.
void Visit::leaveHandler() { supervisor_.showLeaveNotice(); }

Visit::Step Visit::runStep(Step step) {
    switch (step) {
        case Step::DayCheck: return dayCheck();
        case Step::MissedDayOffer: return missedDayOffer();
        case Step::AlreadyPlayed: return alreadyPlayed();
        case Step::StartDay: return startDay();
        case Step::Menu: return menu();
        case Step::Load:
            if (play_.playLoad(sidePanel()) == LoadOutcome::Quit) visit_.playEndState = PlayEndState::Stopped;
            return Step::LeakTest;
        case Step::LeakTest: play_.leakTest(); return Step::LoadEnd;
        case Step::LoadEnd: return loadEnd();
        case Step::EndOfPlay: return endOfPlay();
        case Step::SaveAfterCarrierLoss: return saveAfterCarrierLoss();
        case Step::AfterSave: afterSave(term_, call_.config, records_, league()); return Step::Goodbye;
        case Step::LeaveUnplayed: leaveUnplayed();
        case Step::Goodbye: sayGoodbye(term_, supervisor_, call_.config);
    }
    return Step::Goodbye;
}

Visit::Step Visit::dayCheck() {
    const DayLadder ladder = dw::dayCheck(records_.values.callerDayFlags, records_.calendar.todayNumber);
    visit_.MissedDayOffset = ladder.missedDayOffset;
    switch (ladder.choice) {
        case DayChoice::Today: return Step::StartDay;
        case DayChoice::MissedDay: return Step::MissedDayOffer;
        case DayChoice::AlreadyPlayed: return Step::AlreadyPlayed;
    }
    return Step::AlreadyPlayed;
}

Visit::Step Visit::missedDayOffer() {
    showTitle(term_);
    printWithCodes(term_, "@X0BSORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN ", 16, 17);
    term_.pauseSeconds(1);
    printWithCodes(term_, "@X0B          Want to play a missed day ?           ", 17, 17);
    if (answerYesNo(term_)) return Step::StartDay;
    offerScores(term_, records_, 18, 18, league());
    return Step::Goodbye;
}

Visit::Step Visit::alreadyPlayed() {
    // A day played in this call before the caller found nothing more to
    // play is saved first; the exit itself saves nothing.
    if (visit_.dayPlayed) {
        const DayEnd dayEnd{PlayEndState::Stopped, visit_.missedDayNumber};
        term_.reportToSysop(problemLine(saveDayResult(term_, records_, dayEnd, league())));
        playSaved();
    }
    showTitle(term_);
    printWithCodes(term_, "@X0CSORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN ", 16, 17);
    term_.pauseSeconds(1);
    offerScores(term_, records_, 17, 22, league());
    return Step::Goodbye;
}

Visit::Step Visit::startDay() {
    visit_.loadBegun = false;
    visit_.missedDayNumber = 0;
    if (visit_.MissedDayOffset > 0) {
        visit_.missedDayNumber = records_.calendar.todayNumber - visit_.MissedDayOffset;
        markMadeUpDay(records_.table, records_.values, visit_.missedDayNumber);
    }
    return Step::Menu;
}

Visit::Step Visit::menu() {
    showTitle(term_);
    load_.startDay();
    visit_.playEndState = PlayEndState::NotEnded;
    std::string validKeys = drawMenuForm(term_, MenuForm::Title);
    for (;;) {
        switch (readMenuChoice(term_, validKeys)) {
            case '4':
                term_.kitClearScreen();
                if (visit_.earlierDayUnsaved) saveBeforeUnplayedDay();
                return Step::Goodbye;
            case '3':
                visit_.loadBegun = true;
                term_.kitClearScreen();
                drawFrame(term_);
                return Step::Load;
            case 'L':
                // Offered only under the score board of a BBS in a league.
                showLeagueBoard(term_, *league_);
                printWithCodes(term_, "@X0DP@X05ress @X0DA@X05ny @X0DK@X05ey", 23, 32);
                term_.waitKey();
                [[fallthrough]];
            case '2':
                showScores(term_, records_);
                validKeys = drawScoresMenu();
                break;
            case '1':
                showInstructions(term_);
                validKeys = drawMenuForm(term_, MenuForm::AfterInstructions);
                break;
            default: break;
        }
    }
}

Visit::Step Visit::loadEnd() {
    LoadEnd loadEnd(term_, load_, records_, visit_);
    switch (loadEnd.afterLoad(supervisor_.leavingCall())) {
        case LoadEndExit::NextLoad: return Step::Load;
        case LoadEndExit::NewDay: return Step::StartDay;
        case LoadEndExit::EndOfPlay: return Step::EndOfPlay;
        case LoadEndExit::SaveAfterCarrierLoss: return Step::SaveAfterCarrierLoss;
        case LoadEndExit::AfterSave: return Step::AfterSave;
        case LoadEndExit::AlreadyPlayed: return Step::AlreadyPlayed;
    }
    return Step::EndOfPlay;
}

Visit::Step Visit::endOfPlay() {
    const DayEnd dayEnd{visit_.playEndState, visit_.missedDayNumber};
    playSaved();
    dw::endOfPlay(
        term_, call_.config, records_, dayEnd, [this] { drawSidePanel(term_, sidePanel()); }, league());
    return Step::Goodbye;
}

// The call ended before the day's first load began: the caller played
// nothing, so the day stays open. A day played before it in this call is
// saved, with the bulletins; then the door ends at once.
void Visit::leaveUnplayed() {
    if (visit_.earlierDayUnsaved) {
        saveBeforeUnplayedDay();
        writeBulletins(term_, call_.config, records_);
    }
    supervisor_.returnToBbs(EndReason::Goodbye);
}

Visit::Step Visit::saveAfterCarrierLoss() {
    const DayEnd dayEnd{visit_.playEndState, visit_.missedDayNumber};
    playSaved();
    dw::saveAfterCarrierLoss(term_, call_.config, records_, dayEnd, league());
    return Step::Goodbye;
}

// The call's play up to here has gone to the save: a later forced end
// finds nothing waiting and does not write it again.
// A made-up day left at its menu unplayed: the day played before it in
// this call is saved, and the made-up day stays open, as a first day left
// at the menu does.
void Visit::saveBeforeUnplayedDay() {
    reopenMadeUpDay(records_.table, records_.values, visit_.missedDayNumber);
    const DayEnd dayEnd{PlayEndState::Stopped, 0};
    term_.reportToSysop(problemLine(saveDayResult(term_, records_, dayEnd, league())));
    playSaved();
}

// Form B under the score board; in a league also the key to the league board.
std::string Visit::drawScoresMenu() {
    if (!league_) return drawMenuForm(term_, MenuForm::AfterScores);
    printWithCodes(term_, "@X0D    L -  League Board       ", 22, 44);
    return drawMenuForm(term_, MenuForm::AfterScores) + kLeagueBoardKey;
}

void Visit::playSaved() {
    visit_.dayPlayed = false;
    visit_.earlierDayUnsaved = false;
}

SidePanelValues Visit::sidePanel() const {
    const PlayerValues& player = records_.values;
    return SidePanelValues{load_.values.LoadsToday, visit_.gamesPerTurn, player.topScorerName, player.topScoreShown,
                           player.playerName};
}

}  // namespace dw
