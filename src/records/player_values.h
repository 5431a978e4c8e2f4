#pragma once
// The caller's working values during a visit and the copies of the
// champion and high-score records taken after the start-up load. They
// live in an object so that an abandoned call still saves what it held.
#include <cstdint>
#include <string>

#include "records/player_record.h"
#include "records/score_table.h"

namespace dw {

struct PlayerValues {
    std::string playerName;  // the caller's name; blank-padded to 25 once a new row is set up
    int callerRow = kTableRows;
    std::int32_t callerWeekScore = 0;  // this week's points before today's play
    std::int32_t callerBestScore = 0;  // raised during play
    std::string callerDayFlags = kNoDaysPlayed;
    std::int32_t dayTotal = 0;  // points of the current day's play

    std::string championName;  // record 1, with its blanks
    std::int32_t championScore = 0;
    std::string topScorerName;  // record 2, raised during play
    std::int32_t topScore = 0;
    std::int32_t topScoreShown = 0;  // record 2's best score as loaded; never raised
};

// Everything the records keep for one visit.
struct VisitRecords {
    VisitCalendar calendar;
    ScoreTable table;
    PlayerValues values;
};

}  // namespace dw
