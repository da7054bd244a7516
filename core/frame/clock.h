// The program's one clock. Tests set a fixed local time.
#pragma once
#include <optional>
#include <string>

namespace wavecart {

struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

// The current local date and time (or the one a test has set).
DateTime now();

// Fixes the clock at `fixed`; std::nullopt gives the real clock back.
void set_now(std::optional<DateTime> fixed);

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
long long days_from_civil(long long year, unsigned month, unsigned day);
void civil_from_days(long long days, long long& year, unsigned& month, unsigned& day);

// "yyyy/mm/dd hh:mm:ss".
std::string format_datetime(const DateTime& t);

// "yyyymmdd".
std::string format_yyyymmdd(const DateTime& t);

}  // namespace wavecart
