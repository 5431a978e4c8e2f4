#include "screens/visit.h"

#include "door/door_exit.h"
#include "door/leave_notice.h"
#include "records/day_save.h"
#include "records/records_start_up.h"
#include "screens/bulletins.h"
#include "screens/day_ladder.h"
#include "screens/end_of_visit.h"
#include "screens/goodbye.h"
#include "screens/instructions.h"
#include "screens/load_end.h"
#include "screens/main_menu.h"
#include "screens/score_board.h"
#include "screens/title_screen.h"
#include "term/colour_code_printer.h"
#include "term/local_report.h"
#include "text/upper_case.h"

namespace dw {

Visit::Visit(Kit& kit, Supervisor& supervisor, const StartedCall& call)
    : kit_(kit), supervisor_(supervisor), call_(call), play_(kit, load_) {
    records_.calendar = visitCalendar(kit.platform.now());
    visit_.gamesPerTurn = call.config.gamesPerTurn;
    visit_.turnsPerCall = call.config.turnsPerCall;
}

void Visit::run() {
    openPlayerRecords(kit_, records_.calendar, call_.caller.userName, records_);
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
void Visit::leaveHandler() {
    showLeaveNotice(kit_);
    visit_.CarrierLost = true;
}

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
        case Step::AfterSave: afterSave(kit_, call_.config, records_); return Step::Goodbye;
        case Step::LeaveUnplayed: leaveUnplayed();
        case Step::Goodbye: sayGoodbye(kit_, supervisor_, call_.config);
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
    showTitle(kit_);
    printWithCodes(kit_.out, "@X0BSORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN ", 16, 17);
    kit_.input.pauseSeconds(1);
    printWithCodes(kit_.out, "@X0B          Want to play a missed day ?           ", 17, 17);
    for (;;) {
        const std::string key = upperCase(kit_.input.waitKey());
        if (key == "Y") return Step::StartDay;
        if (key == "N") {
            offerScores(kit_, records_, 18, 18);
            return Step::Goodbye;
        }
    }
}

Visit::Step Visit::alreadyPlayed() {
    // A day played in this call before the caller found nothing more to
    // play is saved first; the exit itself saves nothing.
    if (visit_.dayPlayed) {
        const DayEnd dayEnd{PlayEndState::Stopped, visit_.missedDayNumber};
        reportToSysop(kit_, problemLine(saveDayResult(kit_.platform, records_, dayEnd)));
        playSaved();
    }
    showTitle(kit_);
    printWithCodes(kit_.out, "@X0CSORRY, BUT YOU HAVE ALREADY PLAYED TODAY'S TURN ", 16, 17);
    kit_.input.pauseSeconds(1);
    offerScores(kit_, records_, 17, 22);
    return Step::Goodbye;
}

Visit::Step Visit::startDay() {
    visit_.loadBegun = false;
    visit_.missedDayNumber = 0;
    if (visit_.MissedDayOffset > 0) {
        visit_.missedDayNumber = records_.calendar.todayNumber - visit_.MissedDayOffset;
        // Marked in the caller's own flags too, so that a later search in
        // the same call does not offer the same day again.
        const auto day = static_cast<std::size_t>(visit_.missedDayNumber - 1);
        std::string& rowFlags = records_.table.row(records_.values.callerRow).dayFlags;
        if (day < rowFlags.size() && rowFlags[day] == '0') rowFlags[day] = '2';
        if (day < records_.values.callerDayFlags.size()) records_.values.callerDayFlags[day] = '2';
    }
    return Step::Menu;
}

Visit::Step Visit::menu() {
    showTitle(kit_);
    load_.startDay();
    visit_.playEndState = PlayEndState::NotEnded;
    std::string validKeys = drawMenuForm(kit_, MenuForm::Title);
    for (;;) {
        switch (readMenuChoice(kit_, validKeys)) {
            case '4':
                kit_.out.kitClearScreen();
                if (visit_.earlierDayUnsaved) saveBeforeUnplayedDay();
                return Step::Goodbye;
            case '3':
                visit_.loadBegun = true;
                kit_.out.kitClearScreen();
                drawFrame(kit_.out);
                return Step::Load;
            case '2':
                showScores(kit_, records_);
                validKeys = drawMenuForm(kit_, MenuForm::AfterScores);
                break;
            case '1':
                showInstructions(kit_);
                validKeys = drawMenuForm(kit_, MenuForm::AfterInstructions);
                break;
            default: break;
        }
    }
}

Visit::Step Visit::loadEnd() {
    LoadEnd loadEnd(kit_, load_, records_, visit_);
    switch (loadEnd.afterLoad()) {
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
    dw::endOfPlay(kit_, call_.config, records_, dayEnd, [this] { drawSidePanel(kit_.out, sidePanel()); });
    return Step::Goodbye;
}

// The call ended before the day's first load began: the caller played
// nothing, so the day stays open. A day played before it in this call is
// saved, with the bulletins; then the door ends at once.
void Visit::leaveUnplayed() {
    if (visit_.earlierDayUnsaved) {
        saveBeforeUnplayedDay();
        writeBulletins(kit_, call_.config, records_);
    }
    supervisor_.returnToBbs();
}

Visit::Step Visit::saveAfterCarrierLoss() {
    const DayEnd dayEnd{visit_.playEndState, visit_.missedDayNumber};
    playSaved();
    dw::saveAfterCarrierLoss(kit_, call_.config, records_, dayEnd);
    return Step::Goodbye;
}

// The call's play up to here has gone to the save: a later forced end
// finds nothing waiting and does not write it again.
// A made-up day left at its menu unplayed: the day played before it in
// this call is saved, and the made-up day stays open, as a first day left
// at the menu does.
void Visit::saveBeforeUnplayedDay() {
    const int day = visit_.missedDayNumber;
    if (day >= 1 && day <= 7) {
        const auto index = static_cast<std::size_t>(day - 1);
        std::string& rowFlags = records_.table.row(records_.values.callerRow).dayFlags;
        if (index < rowFlags.size()) rowFlags[index] = '0';
        if (index < records_.values.callerDayFlags.size()) records_.values.callerDayFlags[index] = '0';
    }
    const DayEnd dayEnd{PlayEndState::Stopped, 0};
    reportToSysop(kit_, problemLine(saveDayResult(kit_.platform, records_, dayEnd)));
    playSaved();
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
