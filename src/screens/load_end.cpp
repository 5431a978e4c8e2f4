#include "screens/load_end.h"

#include <string>

#include "screens/day_ladder.h"
#include "screens/game_screen.h"
#include "term/colour_code_printer.h"
#include "text/spaced_number.h"
#include "text/upper_case.h"

namespace dw {

namespace {

// Marks a weekday played in the caller's flags.
void markPlayed(std::string& dayFlags, int day) {
    if (day >= 1 && static_cast<std::size_t>(day) <= dayFlags.size() &&
        dayFlags[static_cast<std::size_t>(day - 1)] == '0') {
        dayFlags[static_cast<std::size_t>(day - 1)] = '2';
    }
}

}  // namespace

DayEndStep dayEndStep(VisitValues& visit, std::int32_t dayTotal, int loadsToday) {
    if (visit.turnsPerCall <= 0 || visit.playEndState == PlayEndState::Stopped) {
        return DayEndStep::EndOfPlay;
    }
    if (dayTotal == 0 && loadsToday == 1) {
        return visit.earlierDayUnsaved ? DayEndStep::SilentSave : DayEndStep::AfterSave;
    }
    if (--visit.turnsPerCall == 0) {
        visit.playEndState = PlayEndState::Stopped;
        return DayEndStep::EndOfPlay;
    }
    return DayEndStep::AskAnotherDay;
}

LoadEndExit LoadEnd::afterLoad() {
    PlayerValues& player = records_.values;
    PlayValues& play = load_.values;
    markPlayed(player.callerDayFlags, records_.calendar.todayNumber);
    visit_.dayPlayed = true;

    // The totals first, so that a forced end while they are shown cannot
    // count the load twice.
    const std::int32_t loadScore = play.LoadScore;
    player.dayTotal += loadScore;
    play.LoadScore = 0;
    if (player.dayTotal > player.callerBestScore) player.callerBestScore = player.dayTotal;
    // Strictly greater: a tie leaves the holder as he was.
    if (player.dayTotal > player.topScore) {
        player.topScore = player.dayTotal;
        player.topScorerName = player.playerName;
    }
    writeAt(kit_.out, 17, 2, "Your High:            ");
    writeAt(kit_.out, 18, 2, "This Game:            ");
    writeAt(kit_.out, 19, 2, "All Total:            ");
    writeAt(kit_.out, 17, 15, spacedNumber(player.callerBestScore) + "  ");
    writeAt(kit_.out, 18, 15, spacedNumber(loadScore) + "  ");
    writeAt(kit_.out, 19, 15, spacedNumber(player.dayTotal + player.callerWeekScore) + "  ");

    if (visit_.playEndState != PlayEndState::NotEnded) return dayEnd();
    if (visit_.CarrierLost) return LoadEndExit::SaveAfterCarrierLoss;
    return limitOrAnother();
}

LoadEndExit LoadEnd::limitOrAnother() {
    PlayValues& play = load_.values;
    for (;;) {
        if (play.LoadsToday >= visit_.gamesPerTurn) {
            printWithCodes(kit_.out, "@X0C LIMIT REACHED!   ", 20, 3);
            kit_.out.kitBeep();
            kit_.input.pauseSeconds(5);
            visit_.playEndState = PlayEndState::LimitReached;
            return dayEnd();
        }
        clearPromptRows(kit_.out, 2);
        printWithCodes(kit_.out, "Play Another One? ", 22, 2);
        const std::string key = upperCase(kit_.input.waitKey());
        if (key == "N") {
            visit_.playEndState = PlayEndState::Stopped;
            return LoadEndExit::EndOfPlay;
        }
        if (key == "Y") {
            for (int row = 6; row <= 13; ++row) writeAt(kit_.out, row, 2, std::string(18, ' '));
            writeAt(kit_.out, 5, 2, "Getting New Load! ");
            return LoadEndExit::NextLoad;
        }
    }
}

LoadEndExit LoadEnd::dayEnd() {
    switch (dayEndStep(visit_, records_.values.dayTotal, load_.values.LoadsToday)) {
        case DayEndStep::EndOfPlay: return LoadEndExit::EndOfPlay;
        case DayEndStep::AfterSave: return LoadEndExit::AfterSave;
        case DayEndStep::SilentSave: return LoadEndExit::SaveAfterCarrierLoss;
        case DayEndStep::AskAnotherDay: break;
    }
    for (;;) {
        clearPromptRows(kit_.out, 2);
        printWithCodes(kit_.out, "Play Another Day  ? ", 22, 2);
        const std::string key = upperCase(kit_.input.waitKey());
        if (key == "N") {
            visit_.playEndState = PlayEndState::Stopped;
            return LoadEndExit::EndOfPlay;
        }
        if (key == "Y") {
            visit_.playEndState = PlayEndState::NotEnded;
            return missedDaySearch();
        }
    }
}

LoadEndExit LoadEnd::missedDaySearch() {
    PlayerValues& player = records_.values;
    const int today = records_.calendar.todayNumber;
    if (const auto offset = findMissedDay(player.callerDayFlags, today)) {
        visit_.MissedDayOffset = *offset;
        // The day just played keeps its points: they join the week's score
        // before the new day starts from nothing.
        player.callerWeekScore += player.dayTotal;
        player.dayTotal = 0;
        visit_.earlierDayUnsaved = true;
        load_.startDay();
        return LoadEndExit::NewDay;
    }
    if (today < 7) return LoadEndExit::AlreadyPlayed;
    visit_.playEndState = PlayEndState::Stopped;
    return LoadEndExit::EndOfPlay;
}

}  // namespace dw
