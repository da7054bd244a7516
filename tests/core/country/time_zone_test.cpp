/*
 * Checks the shift between UTC and Japanese time, the test for a Japanese station that one of the
 * options depends on, and the refusal of impossible dates. The conversion works on the date and
 * time texts in place, so each case hands over its own copies. Dates are six digits with a
 * two-digit year, and the letter behind the time names the zone.
 */
#include "core/frame/errors.h"
#include "core/pipeline/time_zone.h"

#include <gtest/gtest.h>

using namespace wavecart;

namespace {

// Option 1 adds nine hours and writes J, option 2 takes nine off and writes U, option 0 changes
// nothing, and option 3 adds them only for a Japanese call. So 05:00 on 1 January 2021 becomes
// 20:00 on 31 December 2020. A shifted time loses its colon, an unshifted one keeps it.
TEST(TimeZone, ShiftsWithCalendarArithmetic) {
    struct Case {
        const char* option;  // Option05
        const char *date, *time, *call;
        const char *want_date, *want_time;
    } cases[] = {
        {"2", "210101", "0500U", "QA1QQQ", "201231", "2000U"},  // back over the year end
        {"1", "200228", "2030U", "QA1QQQ", "200229", "0530J"},  // leap day
        {"1", "210228", "2030U", "QA1QQQ", "210301", "0530J"},
        {"1", "991231", "1800U", "QA1QQQ", "000101", "0300J"},  // 99 is 1999
        {"1", "501231", "2000U", "QA1QQQ", "510101", "0500J"},  // 50 is 2050, 2051 written 51
        {"2", "210101", "12:34J", "QA1QQQ", "210101", "0334U"}, // "hh:mm" input
        {"2", "210101", "0500J", "QA1QQQ", "201231", "2000U"},  // the shift whatever the letter
        {"0", "210101", "12:34U", "JA1ABC", "210101", "12:34U"}, // no change
        {"3", "210101", "0000U", "QA1QQQ", "210101", "0000U"},   // not Japanese
        {"3", "210101", "0000U", "JA1ABC", "210101", "0900J"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.date + " " + c.time);
        std::string date = c.date, time = c.time;
        time_zone_convert(c.option, c.call, date, time);
        EXPECT_EQ(date, c.want_date);
        EXPECT_EQ(time, c.want_time);
    }
}

// With a slash the shorter piece decides, so JA1ABC/KH6 is not Japanese, unless it is a mere
// suffix such as 1, P, QRP, MM or nothing. Lower case fails for a call without a slash, yet
// ja1abc/p passes.
TEST(TimeZone, JapaneseStationTest) {
    struct Case {
        const char* call;
        bool japanese;
    } cases[] = {
        {"JA1ABC", true},      {"JS3XYZ", true},       {"JT1AA", false},       {"7K1ABC", true},
        {"8N3ABC", true},      {"7I1ABC", false},      {"QA1QQQ", false},      {"JA1ABC/KH6", false},
        {"KH6/JA1ABC", false}, {"JA1ABC/W1", false},   {"JA1ABC/1", true},     {"JA1ABC/", true},
        {"JA1ABC/QRP", true},  {"JA1ABC/MM", true},    {"ja1abc", false},      {"ja1abc/p", true},
        {"JA1ABC/P/1", true},  {"JA1ABC/QRP/1", true}, {"JA1/KH6", true},  // same length: the first piece
        {"KH6/JA1", false},     {"KH6ABC/JA1ABC", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_EQ(is_japanese_station(c.call), c.japanese);
    }
    // The subject of one call never carries over to the next: pieces of one length are
    // decided by the first piece whatever was tested before.
    EXPECT_TRUE(is_japanese_station("JA1ABC"));
    EXPECT_FALSE(is_japanese_station("KH6/JA1"));
    EXPECT_FALSE(is_japanese_station("KH/JA"));
    EXPECT_TRUE(is_japanese_station("JA1ABC"));
    EXPECT_FALSE(is_japanese_station("QA/QB"));
}

TEST(TimeZone, NoCalendarMomentIsAnInputErrorNamingTheLine) {
    const char* bad[][2] = {{"210001", "1200U"}, {"211301", "1200U"}, {"210230", "1200U"},
                            {"210101", "2500U"}, {"210101", "1260U"}, {"21AB01", "1200U"},
                            {"210101", "12X0U"}, {"2101", "1200U"},   {"210101", ""}};
    for (const auto& b : bad) {
        SCOPED_TRACE(std::string(b[0]) + " " + b[1]);
        std::string date = b[0], time = b[1];
        try {
            // The file name and line are handed in by the caller and must come back unchanged in
            // the error, since the conversion itself sees only two texts.
            utc_to_jst(date, time, {"zlog_2.txt", 7});
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_EQ(e.file(), "zlog_2.txt");
            EXPECT_EQ(e.line(), 7);
        }
        // Both texts must be as they were after a failure, so nothing may be written to them until
        // date and time have been accepted together.
        EXPECT_EQ(date, b[0]);
        EXPECT_EQ(time, b[1]);
    }
}

}  // namespace
