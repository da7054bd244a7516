/*
 * Moves a contact's date and time between UTC and JST in place, as the option value directs.
 * time_zone_convert picks the direction, asking is_japanese_station first when the option is "3",
 * and both directions end in shift. There the texts are parsed, checked against the calendar,
 * moved by whole hours and written back. No state is kept between calls.
 */
#include "core/pipeline/time_zone.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"

#include <chrono>

namespace wavecart {

namespace {

// Two decimal digits at `pos` (0-based) of the text; -1 when they are not two digits.
int two_digits(std::string_view s, size_t pos) {
    // The length test comes first, so short or empty text gives -1 instead of a read past the end.
    if (pos + 2 > s.size()) return -1;
    const char a = s[pos], b = s[pos + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    return (a - '0') * 10 + (b - '0');
}

// Both strings are assigned only after the last check, so an error leaves them untouched and its
// message quotes the original text. The old zone letter is not looked at: whatever follows the
// minutes is dropped.
void shift(std::string& date6, std::string& time, int hours, char letter, const ContactPlace& where) {
    using namespace std::chrono;
    auto bad = [&](const std::string& what) {
        return InputError(where.file, where.line, what + " (日付 \"" + date6 + "\"、時刻 \"" + time + "\")");
    };
    const int yy = two_digits(date6, 0), mm = two_digits(date6, 2), dd = two_digits(date6, 4);
    if (yy < 0 || mm < 0 || dd < 0 || date6.size() != 6) throw bad("日付が yymmdd の形ではありません。");
    const bool colon = time.find(':') != std::string::npos;
    const int hh = two_digits(time, 0), mi = two_digits(time, colon ? 3 : 2);
    // time[2] is in range here: with a colon, mi was read from positions 3 and 4, and a shorter
    // text has already failed as -1.
    if (hh < 0 || mi < 0 || (colon && time[2] != ':')) throw bad("時刻が hhmm の形ではありません。");
    // 00 to 50 are 2000 to 2050, 51 to 99 are 1951 to 1999.
    const year_month_day day{year{yy <= 50 ? 2000 + yy : 1900 + yy}, month{unsigned(mm)}, std::chrono::day{unsigned(dd)}};
    // Must precede the conversion to sys_days, which would turn 30 February into a day in March
    // without complaint.
    if (!day.ok()) throw bad("暦にない日付です。");
    if (hh > 23 || mi > 59) throw bad("暦にない時刻です。");

    // The hour sum may be negative or above 23; the calendar arithmetic carries it into the day.
    // "240301" "0300" shifted by -9 is -6 hours, giving "240229" "1800U".
    const sys_seconds moment = sys_days{day} + std::chrono::hours{hh + hours} + minutes{mi};
    // floor rounds towards the past, also for moments before 1970, so the clock part stays within
    // 0 to 24 hours.
    const sys_days result_day = floor<days>(moment);
    const year_month_day r{result_day};
    const hh_mm_ss<seconds> clock{moment - result_day};
    // Two digits each, written by hand: this runs once per contact.
    const auto put2 = [](char* at, unsigned v) {
        at[0] = static_cast<char>('0' + v / 10 % 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    char d[6];
    put2(d, static_cast<unsigned>(int(r.year()) % 100));
    put2(d + 2, unsigned(r.month()));
    put2(d + 4, unsigned(r.day()));
    date6.assign(d, sizeof d);
    char t[5];
    put2(t, static_cast<unsigned>(clock.hours().count()));
    put2(t + 2, static_cast<unsigned>(clock.minutes().count()));
    t[4] = letter;
    time.assign(t, letter == '\0' ? 4 : 5);
}

// Accepts 7J to 7N, 8J to 8N and JA to JS, each followed by a digit: "JA1ABC" passes, "JT1ABC"
// does not.
bool matches_japanese(std::string_view s) {
    if (s.size() < 3) return false;
    const char a = s[0], b = s[1], c = s[2];
    if (c < '0' || c > '9') return false;
    if ((a == '7' || a == '8') && b >= 'J' && b <= 'N') return true;
    return a == 'J' && b >= 'A' && b <= 'S';
}

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

}  // namespace

void utc_to_jst(std::string& date6, std::string& time, const ContactPlace& where) {
    shift(date6, time, 9, 'J', where);
}

void jst_to_utc(std::string& date6, std::string& time, const ContactPlace& where) {
    shift(date6, time, -9, 'U', where);
}

bool is_japanese_station(std::string_view qso_call) {
    std::string work(qso_call);
    // Suffixes at the end.
    const std::string upper = upper_cp932(qso_call);
    static constexpr std::string_view kEnds[] = {"/P", "/CM", "/MM", "/M", "/QRPP", "/QRP"};
    for (auto e : kEnds) {
        if (ends_with(upper, e)) {
            work = upper;
            // The longer suffix goes before its own beginning: taking "/M" off first would leave a
            // stray "M" of "/MM".
            for (auto s : {"/P", "/MM", "/M", "/CM", "/QRPP", "/QRP"}) work = replace_cp932(work, s, "");
            break;
        }
    }
    // Suffixes in the middle.
    static constexpr std::string_view kMiddle[] = {"/QRP", "/QRPP", "/M", "/MM", "/CM", "/P"};
    for (auto m : kMiddle) {
        // The slash after the suffix is tested but kept, so "JA1ABC/MM/1" becomes "JA1ABC/1".
        if (contains_cp932(work, std::string(m) + "/")) work = replace_cp932(upper_cp932(work), m, "");
    }
    // The test subject: the piece that is not a portable area digit or a suffix, and of two
    // calls the shorter (the place of operation); with two pieces of one length, the first.
    std::string_view subject = work;
    const size_t slash = work.find('/');
    if (slash != std::string::npos) {
        const std::string_view w = work;
        const std::string_view p1 = w.substr(0, slash);
        std::string_view p2 = w.substr(slash + 1);
        p2 = p2.substr(0, p2.find('/'));
        // "JA1ABC/1" is tested as "JA1ABC", because one character is no call, while "JA1ABC/KH0"
        // is tested as "KH0" and fails.
        subject = (p2.size() >= 2 && p1.size() > p2.size()) ? p2 : p1;
    }
    return matches_japanese(subject);
}

// A contact that is not shifted keeps its texts exactly as they came, colon and letter included,
// and they are not checked.
void time_zone_convert(std::string_view Option05, std::string_view qso_call, std::string& date6,
                       std::string& time, const ContactPlace& where) {
    if (Option05 == "1") {
        utc_to_jst(date6, time, where);
    } else if (Option05 == "2") {
        jst_to_utc(date6, time, where);
    } else if (Option05 == "3" && is_japanese_station(qso_call)) {
        utc_to_jst(date6, time, where);
    }
}

}  // namespace wavecart
