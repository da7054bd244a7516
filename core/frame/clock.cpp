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
