/*
 * Gives the local time, either from the system or from a fixed value held in one function-local
 * static that now() consults first. The calendar conversions are pure integer arithmetic,
 * independent of that clock, and count in 400-year eras of 146097 days.
 */
#include "core/frame/clock.h"

#include <cstdio>
#include <ctime>

namespace wavecart {

namespace {
std::optional<DateTime>& fixed_time() {
    static std::optional<DateTime> t;
    return t;
}
}  // namespace

DateTime now() {
    if (fixed_time()) return *fixed_time();
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void set_now(std::optional<DateTime> fixed) { fixed_time() = fixed; }

long long days_from_civil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day comes last. 1970-01-01 becomes year 1969, era
    // 4, yoe 369, doy 306 and doe 135080; 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civil_from_days(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing: the era's last day, 146096, gives 145999
    // / 365 = 399, where plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2) ++y;
}

std::string format_datetime(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return buf;
}

std::string format_yyyymmdd(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", t.year, t.month, t.day);
    return buf;
}

}  // namespace wavecart
