/*
 * Builds, searches and orders the rows, relying on players lying ahead of the free rows.
 * newWeekTable takes the first player row as the leader, so the old table must be sorted already.
 * findPlayerRow stops at the first free row, and anyone beyond it would not be found.
 */
#include "records/score_table.h"

#include <utility>

namespace dw {

ScoreTable blankTable(SerialDate weekStart, SerialDate lastOn) {
    ScoreTable table;
    table.rows.fill(blankRecord(weekStart, lastOn));
    return table;
}

ScoreTable newWeekTable(const ScoreTable& oldWeek, SerialDate thisWeekStart, SerialDate visitNow) {
    ScoreTable table = blankTable(thisWeekStart, visitNow);
    const PlayerRecord& leader = oldWeek.row(kFirstPlayerRow);
    PlayerRecord& champion = table.row(kChampionRow);
    champion.name = leader.name;
    champion.weekScore = leader.weekScore;
    champion.bestScore = leader.bestScore;
    champion.dayFlags = leader.dayFlags;
    table.row(kHighScoreRow) = oldWeek.row(kHighScoreRow);
    return table;
}

bool isFreeRow(const PlayerRecord& record) { return record.name.starts_with("No One"); }

RowSearch findPlayerRow(const ScoreTable& table, std::string_view callerName) {
    const std::string wanted = nameField(callerName);
    int r = kHighScoreRow;
    for (;;) {
        // The search has run through the player rows: the last one is handed out though it is
        // taken.
        if (r == kTableRows) return {kTableRows, false};
        if (isFreeRow(table.row(r + 1))) return {r + 1, false};
        ++r;
        if (nameField(table.row(r).name) == wanted) return {r, true};
    }
}

void sortPlayerRows(ScoreTable& table) {
    int i = kFirstPlayerRow;
    while (i <= kTableRows - 1) {
        bool swapped = false;
        // Strictly less, so a newcomer with 0 stays ahead of the free rows and equal scores keep
        // their order.
        if (table.row(i).weekScore < table.row(i + 1).weekScore) {
            std::swap(table.row(i), table.row(i + 1));
            swapped = true;
        }
        // Stepping back after a swap carries a raised row up to its place.
        i = swapped && i > kFirstPlayerRow ? i - 1 : i + 1;
    }
}

}  // namespace dw
