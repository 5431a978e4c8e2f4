/*
 * Turns a clock reading into a day count with the time as its fraction, and turns such counts back
 * into a whole day, a weekday or text. Weekday and text both go through wholeDay, so a damaged
 * value is limited there before any calendar arithmetic.
 */
#include "records/serial_date.h"

#include <cmath>

#include "platform/calendar.h"

namespace dw {

namespace {
constexpr std::int64_t kDayZero = daysFromCivil(1899, 12, 30);
constexpr double kSecondsPerDay = 86400.0;
}  // namespace

SerialDate serialDateOf(const DateTime& when) {
    const double seconds = (when.hour * 60.0 + when.minute) * 60.0 + when.second + when.hundredths / 100.0;
    return static_cast<double>(daysFromCivil(when.year, when.month, when.day) - kDayZero) + seconds / kSecondsPerDay;
}

std::int64_t wholeDay(SerialDate date) {
    // A damaged file may hold any double; keep the day number in the
    // calendar's range rather than overflow.
    constexpr double kFarthestDay = 10'000'000.0;
    // The negated test also catches NaN, for which each comparison is false: it becomes day
    // -10,000,000 and never reaches the cast.
    if (!(date > -kFarthestDay)) return static_cast<std::int64_t>(-kFarthestDay);
    if (!(date < kFarthestDay)) return static_cast<std::int64_t>(kFarthestDay);
    return static_cast<std::int64_t>(std::floor(date));
}

// Day 0 gives 6 + 1 = 7. The second + 7 is for negative days, where % yields a negative remainder
// in C++.
int weekdayNumber(SerialDate date) {
    // Day 0 was a Saturday.
    const std::int64_t fromSunday = ((wholeDay(date) + 6) % 7 + 7) % 7;
    return static_cast<int>(fromSunday) + 1;
}

std::string serialDateText(SerialDate date) {
    const CivilDate civil = civilFromDays(wholeDay(date) + kDayZero);
    std::string text = std::to_string(civil.month) + "/" + std::to_string(civil.day) + "/" + std::to_string(civil.year);
    // 6/9/1996 has 8 characters and gets a space on both sides; 12/9/1996 has 9 and gets only the
    // trailing one.
    if (text.size() < 9) text = " " + text;
    if (text.size() < 10) text += " ";
    return text;
}

VisitCalendar visitCalendar(const DateTime& now) {
    VisitCalendar calendar;
    calendar.visitNow = serialDateOf(now);
    calendar.todayNumber = weekdayNumber(calendar.visitNow);
    // On a Wednesday, number 4, this goes back three days.
    calendar.thisWeekStart = calendar.visitNow - calendar.todayNumber + 1;
    return calendar;
}

}  // namespace dw
