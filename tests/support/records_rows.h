#pragma once
// Tables of the player data file for the records tests.
#include <string>

#include "records/data_file.h"
#include "records/score_table.h"
#include "records/serial_date.h"

namespace dw::test {

// The simulated machine's first day, Thursday 17 December 2026, 10:00.
inline VisitCalendar thursdayVisit() { return visitCalendar(DateTime{2026, 12, 17, 10, 0, 0, 0}); }

inline PlayerRecord playerRow(const std::string& name, std::int32_t weekScore, const std::string& dayFlags,
                              std::int32_t bestScore = 0) {
    const VisitCalendar week = thursdayVisit();
    return PlayerRecord{nameField(name), week.thisWeekStart, weekScore, bestScore, week.visitNow, dayFlags};
}

// A fresh file of this week with the given players from row 3 on.
inline ScoreTable tableWith(std::initializer_list<PlayerRecord> players) {
    const VisitCalendar week = thursdayVisit();
    ScoreTable table = blankTable(week.thisWeekStart, week.thisWeekStart);
    int r = kFirstPlayerRow;
    for (const PlayerRecord& player : players) table.row(r++) = player;
    return table;
}

}  // namespace dw::test
