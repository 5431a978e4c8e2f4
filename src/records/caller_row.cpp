/*
 * Carries values between the score table and the caller's working copy, out at arrival and back at
 * the end of play. takeCallerRow leaves the row number in values.callerRow and recordDayResult
 * writes to that number, so a table reloaded in between needs a new search first. The final sort
 * can move rows, after which the stored number may belong to someone else.
 */
#include "records/caller_row.h"

#include "records/day_rules.h"

#include <cstdint>

namespace dw {

namespace {

constexpr char kPlayed = '2';
constexpr char kOpen = '0';
constexpr std::size_t kWeekDays = 7;

// nameField would also cut, so a name of 25 or more characters skips it and stays whole in memory.
std::string paddedName(const std::string& name) { return name.size() < kNameWidth ? nameField(name) : name; }

void markPlayed(std::string& flags, int day) {
    if (day >= 1 && day <= static_cast<int>(kWeekDays)) flags[static_cast<std::size_t>(day - 1)] = kPlayed;
}

}  // namespace

void copyChampionAndHighScore(const ScoreTable& table, PlayerValues& values) {
    values.championName = table.row(kChampionRow).name;
    values.championScore = table.row(kChampionRow).weekScore;
    takeWeekHighScore(table, values);
    values.topScoreShown = table.row(kHighScoreRow).bestScore;
}

void takeWeekHighScore(const ScoreTable& table, PlayerValues& values) {
    values.topScorerName = table.row(kHighScoreRow).name;
    values.topScore = table.row(kHighScoreRow).weekScore;
}

void takeCallerRow(ScoreTable& table, PlayerValues& values, const VisitCalendar& calendar) {
    const RowSearch search = findPlayerRow(table, values.playerName);
    values.callerRow = search.row;
    if (search.found) {
        const PlayerRecord& row = table.row(search.row);
        values.callerBestScore = row.bestScore;
        values.callerWeekScore = row.weekScore;
        values.callerDayFlags = row.dayFlags;
        return;
    }
    values.playerName = paddedName(values.playerName);
    values.callerWeekScore = 0;
    values.callerBestScore = 0;
    values.callerDayFlags = kNoDaysPlayed;
    // With no free row left the search gives the last row, and its holder is replaced here.
    table.row(search.row) =
        PlayerRecord{values.playerName, calendar.thisWeekStart, 0, 0, calendar.visitNow, kNoDaysPlayed};
}

void mergePlayedDays(std::string& into, std::string_view from) {
    // Fixes the length first, so the indexing below stays inside the string even when it came in
    // empty.
    into.resize(kDayFlagsWidth, kOpen);
    for (std::size_t d = 0; d < kWeekDays && d < from.size(); ++d) {
        if (from[d] == kPlayed) into[d] = kPlayed;
    }
}

void recordDayResult(ScoreTable& table, PlayerValues& values, const VisitCalendar& calendar, const DayEnd& dayEnd,
                     bool callerFound) {
    if (dayEnd.playEndState != PlayEndState::NotEnded) {
        // Comes before the high-score test so that today counts: 300 for the week plus 50 today
        // beats a stored 320, where 300 alone would not.
        foldDayIntoWeek(values);
    }
    values.playerName = paddedName(values.playerName);

    if (values.callerWeekScore > table.row(kHighScoreRow).weekScore) {
        table.row(kHighScoreRow) = PlayerRecord{values.playerName,      calendar.thisWeekStart, values.callerWeekScore,
                                                values.callerWeekScore, calendar.thisWeekStart, "22222220"};
    }

    PlayerRecord& row = table.row(values.callerRow);
    // A caller who takes another player's row (the table was full) starts
    // with no days of that player's; days played this visit are never lost.
    std::string flags = callerFound ? row.dayFlags : std::string(kNoDaysPlayed);
    mergePlayedDays(flags, values.callerDayFlags);
    markPlayed(flags, calendar.todayNumber);
    const int missed = dayEnd.missedDayNumber;
    // A missed day of 0 passes this test but markDayPlayed ignores it; the upper bound keeps the
    // eighth flag out of reach.
    if (missed <= static_cast<int>(kWeekDays)) markDayPlayed(flags, missed);
    row = PlayerRecord{values.playerName,      calendar.thisWeekStart, values.callerWeekScore,
                       values.callerBestScore, calendar.visitNow,      flags};
    sortPlayerRows(table);
}

}  // namespace dw
