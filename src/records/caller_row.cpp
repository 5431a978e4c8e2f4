#include "records/caller_row.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dw {

namespace {

constexpr char kPlayed = '2';
constexpr char kOpen = '0';
constexpr std::size_t kWeekDays = 7;

std::string paddedName(const std::string& name) { return name.size() < kNameWidth ? nameField(name) : name; }

std::int32_t clampedSum(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

void markPlayed(std::string& flags, int day) {
    if (day >= 1 && day <= static_cast<int>(kWeekDays)) flags[static_cast<std::size_t>(day - 1)] = kPlayed;
}

}  // namespace

void copyChampionAndHighScore(const ScoreTable& table, PlayerValues& values) {
    values.championName = table.row(kChampionRow).name;
    values.championScore = table.row(kChampionRow).weekScore;
    values.topScorerName = table.row(kHighScoreRow).name;
    values.topScore = table.row(kHighScoreRow).weekScore;
    values.topScoreShown = table.row(kHighScoreRow).bestScore;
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
    table.row(search.row) =
        PlayerRecord{values.playerName, calendar.thisWeekStart, 0, 0, calendar.visitNow, kNoDaysPlayed};
}

void mergePlayedDays(std::string& into, std::string_view from) {
    into.resize(kDayFlagsWidth, kOpen);
    for (std::size_t d = 0; d < kWeekDays && d < from.size(); ++d) {
        if (from[d] == kPlayed) into[d] = kPlayed;
    }
}

void recordDayResult(ScoreTable& table, PlayerValues& values, const VisitCalendar& calendar, const DayEnd& dayEnd,
                     bool callerFound) {
    if (dayEnd.playEndState != PlayEndState::NotEnded) {
        values.callerWeekScore = clampedSum(values.callerWeekScore, values.dayTotal);
        values.dayTotal = 0;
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
    if (missed >= 1 && missed <= static_cast<int>(kWeekDays) && flags[static_cast<std::size_t>(missed - 1)] == kOpen) {
        markPlayed(flags, missed);
    }
    row = PlayerRecord{values.playerName,      calendar.thisWeekStart, values.callerWeekScore,
                       values.callerBestScore, calendar.visitNow,      flags};
    sortPlayerRows(table);
}

}  // namespace dw
