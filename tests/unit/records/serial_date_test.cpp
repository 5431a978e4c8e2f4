/*
 * Checks dates kept as a count of days since 30 December 1899, with the time of day as the
 * fraction. The weekday, the start of the week and the date text for the board are derived from
 * that number. Damaged values are clamped first, so they still give a usable date.
 */
#include <gtest/gtest.h>

#include <limits>

#include "records/serial_date.h"
#include "text/spaced_number.h"

namespace dw::test {
namespace {

TEST(RecordsSerialDate, DaysSinceThe30thOfDecember1899) {
    struct Case {
        DateTime when;
        double serial;
        // Sunday is 1 and Saturday 7. The number is the remainder of the whole days divided by 7,
        // with 0 read as 7: 46369 leaves 1, a Sunday.
        int weekday;
    } cases[] = {
        {{1899, 12, 30, 0, 0, 0, 0}, 0.0, 7},     // day 0, a Saturday
        {{1899, 12, 31, 0, 0, 0, 0}, 1.0, 1},     // Sunday
        {{1900, 1, 1, 0, 0, 0, 0}, 2.0, 2},
        {{1996, 12, 25, 0, 0, 0, 0}, 35424.0, 4},  // a Wednesday
        {{2000, 2, 29, 18, 0, 0, 0}, 36585.75, 3},
        {{2026, 12, 13, 6, 0, 0, 0}, 46369.25, 1},
        {{2026, 12, 19, 23, 59, 59, 99}, 46375.0 + 86399.99 / 86400.0, 7},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(serialDateOf(c.when), c.serial) << c.serial;
        EXPECT_EQ(weekdayNumber(serialDateOf(c.when)), c.weekday) << c.serial;
    }
}

// The week starts todayNumber - 1 days before the visit, at the same time of day: 46373.75 less 4
// gives 46369.75. Comparing weeks therefore needs wholeDay.
TEST(RecordsSerialDate, VisitCalendarKeepsTheTimeOfDayOnSunday) {
    const VisitCalendar thursday = visitCalendar(DateTime{2026, 12, 17, 18, 0, 0, 0});
    EXPECT_DOUBLE_EQ(thursday.visitNow, 46373.75);
    EXPECT_EQ(thursday.todayNumber, 5);
    EXPECT_DOUBLE_EQ(thursday.thisWeekStart, 46369.75);

    const VisitCalendar sunday = visitCalendar(DateTime{2026, 12, 13, 0, 0, 0, 0});
    EXPECT_EQ(sunday.todayNumber, 1);
    EXPECT_DOUBLE_EQ(sunday.thisWeekStart, sunday.visitNow);

    const VisitCalendar saturday = visitCalendar(DateTime{2026, 12, 19, 12, 0, 0, 0});
    EXPECT_EQ(saturday.todayNumber, 7);
    EXPECT_EQ(wholeDay(saturday.thisWeekStart), 46369);
}

TEST(RecordsSerialDate, BoardDateTextIsTenCharacters) {
    struct Case {
        double serial;
        const char* text;
    } cases[] = {
        {35069.0, " 1/5/1996 "},    // shorter than 9: a blank in front and one behind
        {35424.9, "12/25/1996"},    // unchanged; the time of day does not count
        {35225.0, " 6/9/1996 "},
        {35403.5, "12/4/1996 "},    // nine characters: only the blank behind
        {46369.0, "12/13/2026"},
    };
    for (const Case& c : cases) EXPECT_EQ(serialDateText(c.serial), c.text) << c.serial;
}

// Converting a NaN or an out-of-range double to an integer is undefined in C++, so the limits must
// apply before the conversion.
TEST(RecordsSerialDate, DamagedDatesStayInRange) {
    EXPECT_EQ(wholeDay(std::numeric_limits<double>::quiet_NaN()), -10'000'000);
    EXPECT_EQ(wholeDay(1e300), 10'000'000);
    // Clamped to ten million days before 30 December 1899, no overflow on the way.
    EXPECT_EQ(serialDateText(-1e300), "12/4/-25480");
}

// Zero and positive numbers get a blank where a negative one has its minus sign.
TEST(RecordsSerialDate, SpacedNumber) {
    EXPECT_EQ(spacedNumber(0), " 0");
    EXPECT_EQ(spacedNumber(333), " 333");
    EXPECT_EQ(spacedNumber(-25), "-25");
}

}  // namespace
}  // namespace dw::test
