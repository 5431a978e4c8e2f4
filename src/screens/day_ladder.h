#pragma once
// Which day a player may play: today's turn, a missed day of this week, or
// nothing left. dayFlags holds one character per weekday, 1 = Sunday.
#include <optional>
#include <string_view>

namespace dw {

enum class DayChoice {
    Today,          // today's turn is still open
    MissedDay,      // today is played, an earlier day of the week is open
    AlreadyPlayed,  // every day up to today is played
};

struct DayLadder {
    DayChoice choice;
    int missedDayOffset = 0;  // days before today of the missed day (MissedDay only)
};

// The nearest open day before today: its distance from today, if any.
std::optional<int> findMissedDay(std::string_view dayFlags, int todayNumber);

// The day ladder of a caller's visit.
DayLadder dayCheck(std::string_view dayFlags, int todayNumber);

}  // namespace dw
