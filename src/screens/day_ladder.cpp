/*
 * Picks the day to play from the flags alone, changing nothing: today first, then the nearest
 * earlier open day, then none.
 */
#include "screens/day_ladder.h"

#include "records/day_rules.h"

namespace dw {

std::optional<int> findMissedDay(std::string_view dayFlags, int todayNumber) {
    // With today = 4, day 3 played and day 2 open, the result is 2. On a Sunday the loop does not
    // run and the result is empty.
    for (int day = todayNumber - 1; day >= 1; --day) {
        if (dayOpen(dayFlags, day)) return todayNumber - day;
    }
    return std::nullopt;
}

DayLadder dayCheck(std::string_view dayFlags, int todayNumber) {
    if (dayOpen(dayFlags, todayNumber)) return {DayChoice::Today};
    if (const auto offset = findMissedDay(dayFlags, todayNumber)) return {DayChoice::MissedDay, *offset};
    return {DayChoice::AlreadyPlayed};
}

}  // namespace dw
