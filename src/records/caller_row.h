#pragma once
// The caller's own row: found (or set up) at start-up, and given the day's
// result at the end of play.
#include "records/player_values.h"
#include "records/serial_date.h"

namespace dw {

// How the day's play ended: the load end sets it, the day's result reads it.
enum class PlayEndState {
    NotEnded = 0,      // play goes on, or the carrier was lost in a load
    LimitReached = 1,  // the day's loads are used up
    Stopped = 2,       // the caller quit, stopped or declined to go on
};

struct DayEnd {
    PlayEndState playEndState = PlayEndState::NotEnded;
    int missedDayNumber = 0;  // weekday being made up, 0 when today's turn was played
};

// Takes the champion and high-score copies from rows 1 and 2.
void copyChampionAndHighScore(const ScoreTable& table, PlayerValues& values);

// End of play: the top scorer becomes the week's high-score row as loaded.
void takeWeekHighScore(const ScoreTable& table, PlayerValues& values);

// Start-up: finds the caller's row and copies its values, or sets up a
// new row for the caller in memory (nothing is written until the save).
void takeCallerRow(ScoreTable& table, PlayerValues& values, const VisitCalendar& calendar);

// Every day marked played in from is marked played in into (first seven days).
void mergePlayedDays(std::string& into, std::string_view from);

// End of play: folds the day into the caller's row at values.callerRow
// (found there when callerFound) and into the high score, then sorts.
void recordDayResult(ScoreTable& table, PlayerValues& values, const VisitCalendar& calendar, const DayEnd& dayEnd,
                     bool callerFound);

}  // namespace dw
