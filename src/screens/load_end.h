#pragma once
// What follows a scored load: the totals, then another load, another day,
// or the end of play. Returns where the visit goes; the visit loop goes.
#include "game/load.h"
#include "records/player_values.h"
#include "screens/visit_values.h"
#include "term/kit.h"

namespace dw {

enum class LoadEndExit {
    NextLoad,              // another load of the same day
    NewDay,                // a missed day, from its start (MissedDayOffset set)
    EndOfPlay,             // the full end-of-visit sequence
    SaveAfterCarrierLoss,  // the silent save, then bulletins and the offer
    AfterSave,             // nothing of the call waits for the save: bulletins and the offer only
    AlreadyPlayed,         // no day is left to make up
};

// How the day end goes on, before any question is asked.
enum class DayEndStep {
    EndOfPlay,      // no further day in this call
    AfterSave,      // a single load that scored nothing, on the call's first day
    SilentSave,     // the same after an earlier day of the call: that day is saved first
    AskAnotherDay,  // "Play Another Day  ? "
};

// Day end steps 1 to 3: turnsPerCall is counted down when a day may follow,
// and play is stopped when that used up the last one.
DayEndStep dayEndStep(VisitValues& visit, std::int32_t dayTotal, int loadsToday);

class LoadEnd {
public:
    LoadEnd(Kit& kit, Load& load, VisitRecords& records, VisitValues& visit)
        : kit_(kit), load_(load), records_(records), visit_(visit) {}

    // Entered from the leak test with LoadScore holding the load's points.
    LoadEndExit afterLoad();

private:
    LoadEndExit limitOrAnother();
    LoadEndExit dayEnd();
    LoadEndExit missedDaySearch();

    Kit& kit_;
    Load& load_;
    VisitRecords& records_;
    VisitValues& visit_;
};

}  // namespace dw
