/*
 * Takes a load's points in two stages: dayAfterLoad gathers them in dayTotal, and foldDayIntoWeek
 * later moves that total into the week's score. The weekday flags live both in the caller's values
 * and in the table row, and the made-up day functions change the two together. decideDayEnd
 * changes nothing itself: the next step and the counted-down turns come back in its result.
 */
#include "records/day_rules.h"

#include <algorithm>
#include <limits>

namespace dw {

namespace {

constexpr char kPlayed = '2';
constexpr char kOpen = '0';
constexpr int kWeekDays = 7;

// Adding in 64 bits cannot overflow, so 2147483600 plus 100 is held at 2147483647.
std::int32_t clampedSum(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The limit is the string's length, so eight flags admit day 8; day 0 is refused.
bool onFlags(std::string_view dayFlags, int day) {
    return day >= 1 && static_cast<std::size_t>(day) <= dayFlags.size();
}

}  // namespace

bool dayOpen(std::string_view dayFlags, int day) {
    return onFlags(dayFlags, day) && dayFlags[static_cast<std::size_t>(day - 1)] == kOpen;
}

void markDayPlayed(std::string& dayFlags, int day) {
    if (dayOpen(dayFlags, day)) dayFlags[static_cast<std::size_t>(day - 1)] = kPlayed;
}

void markDayOpen(std::string& dayFlags, int day) {
    if (day <= kWeekDays && onFlags(dayFlags, day)) dayFlags[static_cast<std::size_t>(day - 1)] = kOpen;
}

void markMadeUpDay(ScoreTable& table, PlayerValues& player, int day) {
    markDayPlayed(table.row(player.callerRow).dayFlags, day);
    markDayPlayed(player.callerDayFlags, day);
}

// saveDayResult merges the row's flags into the caller's, so a day reopened in only one place
// would come back as played.
void reopenMadeUpDay(ScoreTable& table, PlayerValues& player, int day) {
    markDayOpen(table.row(player.callerRow).dayFlags, day);
    markDayOpen(player.callerDayFlags, day);
}

PlayerValues dayAfterLoad(PlayerValues player, int today, std::int32_t loadScore) {
    markDayPlayed(player.callerDayFlags, today);
    player.dayTotal += loadScore;
    if (player.dayTotal > player.callerBestScore) player.callerBestScore = player.dayTotal;
    if (player.dayTotal > player.topScore) {
        player.topScore = player.dayTotal;
        player.topScorerName = player.playerName;
    }
    return player;
}

void foldDayIntoWeek(PlayerValues& player) {
    player.callerWeekScore = clampedSum(player.callerWeekScore, player.dayTotal);
    player.dayTotal = 0;
}

DayEndDecision decideDayEnd(const VisitValues& visit, std::int32_t dayTotal, int loadsToday) {
    const DayEndDecision same{DayEndStep::EndOfPlay, visit.turnsPerCall, visit.playEndState};
    if (visit.turnsPerCall <= 0 || visit.playEndState == PlayEndState::Stopped) return same;
    // A lone scoreless load on this path costs no turn.
    if (dayTotal == 0 && loadsToday == 1) {
        return {visit.earlierDayUnsaved ? DayEndStep::SilentSave : DayEndStep::AfterSave, visit.turnsPerCall,
                visit.playEndState};
    }
    const int turnsLeft = visit.turnsPerCall - 1;
    // From 3 turns, 2 remain and the question follows; from 1, none remain and the state becomes
    // Stopped.
    if (turnsLeft == 0) return {DayEndStep::EndOfPlay, 0, PlayEndState::Stopped};
    return {DayEndStep::AskAnotherDay, turnsLeft, visit.playEndState};
}

}  // namespace dw
