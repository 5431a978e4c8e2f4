#pragma once
// Dates as the player data file keeps them: days since 30 December 1899,
// the time of day as the fraction. Only whole days are ever compared.
#include <cstdint>
#include <string>

#include "platform/date_time.h"

namespace dw {

using SerialDate = double;

SerialDate serialDateOf(const DateTime& when);

// The whole-day part of a date (the day number).
std::int64_t wholeDay(SerialDate date);

// Weekday of a date: 1 = Sunday .. 7 = Saturday.
int weekdayNumber(SerialDate date);

// "12/25/1996", or " 6/9/1996 " padded to ten characters as the score
// board shows it.
std::string serialDateText(SerialDate date);

// The dates of one visit, fixed at start-up.
struct VisitCalendar {
    SerialDate visitNow = 0;
    int todayNumber = 7;           // 1 = Sunday .. 7 = Saturday
    SerialDate thisWeekStart = 0;  // the Sunday of this week, at visitNow's time of day
};

VisitCalendar visitCalendar(const DateTime& now);

}  // namespace dw
