#pragma once
// What follows a scored load: the totals, then another load, another day,
// or the end of play. Returns where the visit goes; the visit loop goes.
#include "game/load.h"
#include "records/day_rules.h"
#include "records/player_values.h"
#include "records/visit_values.h"
#include "term/terminal.h"

namespace dw {

enum class LoadEndExit {
    NextLoad,              // another load of the same day
    NewDay,                // a missed day, from its start (MissedDayOffset set)
    EndOfPlay,             // the full end-of-visit sequence
    SaveAfterCarrierLoss,  // the silent save, then bulletins and the offer
    AfterSave,             // nothing of the call waits for the save: bulletins and the offer only
    AlreadyPlayed,         // no day is left to make up
};

class LoadEnd {
public:
    LoadEnd(Terminal& term, Load& load, VisitRecords& records, VisitValues& visit)
        : term_(term), load_(load), records_(records), visit_(visit) {}

    // Entered from the leak test with LoadScore holding the load's points;
    // CarrierLost when the call was ended from outside: save without asking.
    LoadEndExit afterLoad(bool CarrierLost);

private:
    LoadEndExit limitOrAnother();
    LoadEndExit dayEnd();
    LoadEndExit missedDaySearch();
    bool askAgain(const char* question);

    Terminal& term_;
    Load& load_;
    VisitRecords& records_;
    VisitValues& visit_;
};

}  // namespace dw
