#pragma once
// The player data file in memory: row 1 last week's champion, row 2 the
// highest weekly score ever, rows 3..75 this week's players by score.
#include <array>
#include <string>
#include <string_view>

#include "records/player_record.h"

namespace dw {

inline constexpr int kTableRows = 75;
inline constexpr int kChampionRow = 1;
inline constexpr int kHighScoreRow = 2;
inline constexpr int kFirstPlayerRow = 3;

struct ScoreTable {
    std::array<PlayerRecord, kTableRows> rows;

    // Rows count from 1, as the file's records do.
    PlayerRecord& row(int r) { return rows[static_cast<std::size_t>(r - 1)]; }
    const PlayerRecord& row(int r) const { return rows[static_cast<std::size_t>(r - 1)]; }
    friend bool operator==(const ScoreTable&, const ScoreTable&) = default;
};

// What a newly created file holds: 75 blank records.
ScoreTable blankTable(SerialDate weekStart, SerialDate lastOn);

// What the first start of a new week writes: the leader of the old week
// as champion, the high score kept, every player row blank.
ScoreTable newWeekTable(const ScoreTable& oldWeek, SerialDate thisWeekStart, SerialDate visitNow);

// A row nobody has taken: its name begins with "No One" (case counts).
bool isFreeRow(const PlayerRecord& record);

struct RowSearch {
    int row = kTableRows;  // the caller's row, or the one a new caller takes
    bool found = false;
};

// The caller's row among the players; a caller not found takes the first
// free row, or row 75 when the table is full.
RowSearch findPlayerRow(const ScoreTable& table, std::string_view callerName);

// Orders the player rows by weekScore, highest first; equal scores keep
// their order, so free rows stay behind the players placed before them.
void sortPlayerRows(ScoreTable& table);

}  // namespace dw
