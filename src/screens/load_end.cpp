/*
 * Turns the end of a load into the visit's next step. afterLoad books the points, shows the totals
 * and goes to dayEnd if play was already marked as ended, to the silent save if the carrier was
 * lost, and otherwise to limitOrAnother. A reached limit also runs into dayEnd, where a yes to
 * another day starts missedDaySearch. The shared playEndState carries the reason from step to
 * step.
 */
#include "screens/load_end.h"

#include <string>
#include <utility>

#include "screens/day_ladder.h"
#include "screens/game_screen.h"
#include "screens/yes_no_prompt.h"
#include "term/colour_code_printer.h"
#include "text/spaced_number.h"

namespace dw {

LoadEndExit LoadEnd::afterLoad(bool CarrierLost) {
    PlayerValues& player = records_.values;
    PlayValues& play = load_.values;
    visit_.dayPlayed = true;

    // The totals first, so that a forced end while they are shown cannot
    // count the load twice.
    const std::int32_t loadScore = play.LoadScore;
    player = dayAfterLoad(std::move(player), records_.calendar.todayNumber, loadScore);
    // The local copy still holds the points for the "This Game" row below.
    play.LoadScore = 0;
    writeAt(term_, 17, 2, "Your High:            ");
    writeAt(term_, 18, 2, "This Game:            ");
    writeAt(term_, 19, 2, "All Total:            ");
    writeAt(term_, 17, 15, spacedNumber(player.callerBestScore) + "  ");
    writeAt(term_, 18, 15, spacedNumber(loadScore) + "  ");
    // The day's points are not yet part of the week's score, so the two are added: 300 today and
    // 1200 before show 1500.
    writeAt(term_, 19, 15, spacedNumber(player.dayTotal + player.callerWeekScore) + "  ");

    // An end that is already marked goes first, even when the carrier is lost as well.
    if (visit_.playEndState != PlayEndState::NotEnded) return dayEnd();
    if (CarrierLost) return LoadEndExit::SaveAfterCarrierLoss;
    return limitOrAnother();
}

LoadEndExit LoadEnd::limitOrAnother() {
    // LoadsToday already counts the load just played. With a limit of 3 the question comes after
    // loads 1 and 2, and the third load ends here.
    if (load_.values.LoadsToday >= visit_.gamesPerTurn) {
        printWithCodes(term_, "@X0C LIMIT REACHED!   ", 20, 3);
        term_.kitBeep();
        term_.pauseSeconds(5);
        visit_.playEndState = PlayEndState::LimitReached;
        return dayEnd();
    }
    if (!askAgain("Play Another One? ")) {
        visit_.playEndState = PlayEndState::Stopped;
        return LoadEndExit::EndOfPlay;
    }
    for (int row = 6; row <= 13; ++row) writeAt(term_, row, 2, std::string(18, ' '));
    writeAt(term_, 5, 2, "Getting New Load! ");
    return LoadEndExit::NextLoad;
}

LoadEndExit LoadEnd::dayEnd() {
    const DayEndDecision decision = decideDayEnd(visit_, records_.values.dayTotal, load_.values.LoadsToday);
    visit_.turnsPerCall = decision.turnsPerCall;
    visit_.playEndState = decision.playEndState;
    switch (decision.step) {
        case DayEndStep::EndOfPlay: return LoadEndExit::EndOfPlay;
        case DayEndStep::AfterSave: return LoadEndExit::AfterSave;
        case DayEndStep::SilentSave: return LoadEndExit::SaveAfterCarrierLoss;
        case DayEndStep::AskAnotherDay: break;
    }
    if (!askAgain("Play Another Day  ? ")) {
        visit_.playEndState = PlayEndState::Stopped;
        return LoadEndExit::EndOfPlay;
    }
    // Must be reset before another day starts, or the next afterLoad would go straight to dayEnd
    // again.
    visit_.playEndState = PlayEndState::NotEnded;
    return missedDaySearch();
}

// The question at row 22, asked again after any key but Y and N.
bool LoadEnd::askAgain(const char* question) {
    return answerYesNo(term_, [this, question] {
        clearPromptRows(term_, 2);
        printWithCodes(term_, question, 22, 2);
    });
}

LoadEndExit LoadEnd::missedDaySearch() {
    PlayerValues& player = records_.values;
    const int today = records_.calendar.todayNumber;
    if (const auto offset = findMissedDay(player.callerDayFlags, today)) {
        visit_.MissedDayOffset = *offset;
        // The day just played keeps its points: they join the week's score
        // before the new day starts from nothing.
        foldDayIntoWeek(player);
        visit_.earlierDayUnsaved = true;
        load_.startDay();
        return LoadEndExit::NewDay;
    }
    // With no missed day found, a day number below 7 reports that everything is played; from 7 on
    // the visit ends as it does after a No.
    if (today < 7) return LoadEndExit::AlreadyPlayed;
    visit_.playEndState = PlayEndState::Stopped;
    return LoadEndExit::EndOfPlay;
}

}  // namespace dw
