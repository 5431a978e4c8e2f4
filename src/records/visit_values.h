#pragma once
// The visit's own values between the day check, the loads and the end.
#include "records/caller_row.h"

namespace dw {

struct VisitValues {
    PlayEndState playEndState = PlayEndState::NotEnded;  // set by a quit, the load limit and the day end
    int MissedDayOffset = 0;                             // days before today of the day to play next; 0 = today
    int missedDayNumber = 0;                             // weekday being made up; 0 when today's turn is played
    int gamesPerTurn = 0;
    int turnsPerCall = 0;            // counted down as further days are played
    bool loadBegun = false;          // the caller chose to play this day: a forced end saves it
    bool dayPlayed = false;          // a day's result is waiting to be saved
    bool earlierDayUnsaved = false;  // a day ended before this one in the call is waiting to be saved
};

}  // namespace dw
