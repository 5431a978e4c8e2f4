#pragma once
// Local calendar date and time of day, as DOS reports it.
namespace dw {

struct DateTime {
    int year = 1980;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace dw
