#pragma once
// One caller's visit as a loop of named steps, from the day check to the
// goodbye. Each step returns the next. A forced end of the call is taken
// once: the leave handler runs and the visit goes on at the leak test, so
// the board in play is scored and saved; before the day's first load
// nothing of that day is written.
#include "door/started_call.h"
#include "door/visit_supervision.h"
#include "game/load.h"
#include "league/league_config.h"
#include "records/player_values.h"
#include "records/visit_values.h"
#include "screens/play_screen.h"
#include "term/terminal.h"

namespace dw {

class Visit {
public:
    Visit(Terminal& term, VisitSupervision& supervisor, const StartedCall& call);
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

    // Runs to the goodbye or to the end of the call; never returns.
    [[noreturn]] void run();

    const VisitRecords& records() const { return records_; }

private:
    const LeagueConfig* league() const { return league_ ? &*league_ : nullptr; }
    enum class Step {
        DayCheck,              // which day may be played
        MissedDayOffer,        // today is played; an earlier day is open
        AlreadyPlayed,         // nothing is left to play this week
        StartDay,              // a day begins: mark a made-up day
        Menu,                  // the main menu over the title
        Load,                  // one load of pipes
        LeakTest,              // the fluid runs; also where a forced end goes on
        LoadEnd,               // totals, and what follows the load
        EndOfPlay,             // thanks, save, bulletins, scores offer
        SaveAfterCarrierLoss,  // the save without questions
        AfterSave,             // nothing scored: bulletins and the offer
        LeaveUnplayed,         // a forced end before the day's first load
        Goodbye,               // back to the BBS
    };

    Step runStep(Step step);
    Step dayCheck();
    Step missedDayOffer();
    Step alreadyPlayed();
    Step startDay();
    Step menu();
    Step loadEnd();
    Step endOfPlay();
    Step saveAfterCarrierLoss();
    [[noreturn]] void leaveUnplayed();
    std::string drawScoresMenu();
    void playSaved();
    void saveBeforeUnplayedDay();
    void leaveHandler();
    SidePanelValues sidePanel() const;

    Terminal& term_;
    VisitSupervision& supervisor_;
    const StartedCall& call_;
    Load load_;
    PlayScreen play_;
    VisitRecords records_;
    std::optional<LeagueConfig> league_;  // none without LEAGUE.CFG
    VisitValues visit_;
};

}  // namespace dw
