#pragma once
// The rules of a caller's day and week during a visit, apart from any
// screen: what a load's points do to the day, the weekday flags, how the
// day end goes on, and a day's points joining the week. The screens draw
// what these return.
#include <cstdint>
#include <string>
#include <string_view>

#include "records/player_values.h"
#include "records/visit_values.h"

namespace dw {

// A weekday's flag, 1 = Sunday: '0' open, '2' played.
bool dayOpen(std::string_view dayFlags, int day);
// An open weekday becomes played; any other flag stays.
void markDayPlayed(std::string& dayFlags, int day);
// A weekday of the week (1 to 7) becomes open again.
void markDayOpen(std::string& dayFlags, int day);

// A made-up day marked played in the caller's flags and row, so that a
// later search in the same call does not offer it again; and opened again
// in both when the caller leaves it unplayed.
void markMadeUpDay(ScoreTable& table, PlayerValues& player, int day);
void reopenMadeUpDay(ScoreTable& table, PlayerValues& player, int day);

// A scored load joins the caller's day: today is played, the day's total
// grows, the caller's best and the week's top scorer follow it. The top
// scorer changes only on a strictly greater total: a tie leaves the holder.
PlayerValues dayAfterLoad(PlayerValues player, int today, std::int32_t loadScore);

// The day's points join the week's score and the day starts again from
// nothing (held at the largest score the file can keep).
void foldDayIntoWeek(PlayerValues& player);

// How the day end goes on, before any question is asked.
enum class DayEndStep {
    EndOfPlay,      // no further day in this call
    AfterSave,      // a single load that scored nothing, on the call's first day
    SilentSave,     // the same after an earlier day of the call: that day is saved first
    AskAnotherDay,  // "Play Another Day  ? "
};

struct DayEndDecision {
    DayEndStep step;
    int turnsPerCall;           // counted down when a day may follow
    PlayEndState playEndState;  // Stopped when that used up the last one
};

// Day end steps 1 to 3, from the visit's values and the day's play.
DayEndDecision decideDayEnd(const VisitValues& visit, std::int32_t dayTotal, int loadsToday);

}  // namespace dw
