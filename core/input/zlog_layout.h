// The two fixed-column layouts of zLog text logs, each written by one writer: the ALL
// layout (a banner, then one contact per line with the full date) and the TXT layout (a
// header of column titles, then one contact per line without the year).
//
// Every field lands in its own columns whatever its length: a short value is padded with
// blanks, a longer one is cut to its column (never splitting a double-byte character), so
// no value moves the fields after it. Columns count bytes of the Shift-JIS line, from 1.
#pragma once
#include <string>
#include <string_view>

namespace wavecart {

// The first line of the ALL files the program writes from binary zLog logs and TXT files.
inline constexpr std::string_view kAllBanner = "zLog for Windows       by Wavecart 5.44";
// The first line of the ALL files the program writes from RTCL logs.
inline constexpr std::string_view kAllBannerRtcl = "zLog for Windows   (rtcl.log to zlog.all)    by Wavecart 5.44";
// What an ALL file's first line starts with.
inline constexpr std::string_view kAllBannerStart = "zLog for Windows";
// The first line of a TXT file.
inline constexpr std::string_view kTxtHeader =
    "mon day time  callsign      sent         rcvd      multi   MHz mode pts memo";
// What a TXT file's first line starts with.
inline constexpr std::string_view kTxtHeaderStart = "mon day time  callsign";

// One contact of the ALL layout (CP932 text). Blanks around a value are dropped, except
// in the memo, which is written as it is.
struct AllRecord {
    std::string date;      // 1-10   "yyyy/mm/dd"
    std::string time;      // 12-16  "hh:mm"
    std::string call;      // 18-30
    std::string rst_sent;  // 31-34
    std::string sent;      // 35-42  sent number
    std::string rst_rcvd;  // 43-46
    std::string rcvd;      // 47-54  received number
    std::string mult1;     // 55-60  "-" when empty
    std::string mult2;     // 61-66  "-" when empty
    std::string band;      // 67-71  MHz text ("1.9" ... "5600", "10G")
    std::string mode;      // 72-76
    std::string points;    // 77-79
    std::string memo;      // 80 to the end
    bool operator==(const AllRecord&) const = default;
};

// One contact of the TXT layout (CP932 text). Blanks around a value are dropped, except
// in the memo.
struct TxtRecord {
    std::string month;     // 1-3    right-aligned ("  1" or " 01")
    std::string day;       // 6-7    right-aligned (columns 4-5 and 8 are blanks)
    std::string time;      // 9-12   "hhmm" (column 13 is a blank)
    std::string call;      // 14-24
    std::string rst_sent;  // 25-27  right-aligned
    std::string sent;      // 28-37  sent number
    std::string rst_rcvd;  // 38-40  right-aligned
    std::string rcvd;      // 41-48  received number
    std::string mult;      // 49-56  right-aligned; "-" (no multiplier) is written as blanks
    std::string band;      // 57-62  right-aligned MHz text (columns 63-64 are blanks)
    std::string mode;      // 65-68
    std::string points;    // 69-72
    std::string memo;      // 73 to the end
    bool operator==(const TxtRecord&) const = default;
};

// The line of one contact, without its line end.
std::string format_all_line(const AllRecord& r);
std::string format_txt_line(const TxtRecord& r);

// The "yyyy/mm/dd" date of an ALL line from a year, a month and a day: the year in four
// columns, month and day widened to two digits, so month and day keep their columns even
// when the year is missing.
std::string all_date(std::string_view year, std::string_view month, std::string_view day);

// `text` left-aligned in `width` bytes: padded with blanks, or cut to the whole characters
// that fit (then padded).
std::string fit_left(std::string_view text, size_t width);
// `text` right-aligned in `width` bytes: blanks in front, or only its last whole characters
// that fit.
std::string fit_right(std::string_view text, size_t width);
// A one- or two-digit number widened to two digits ("5" gives "05"); a longer text keeps its
// last two characters, an empty one stays empty.
std::string two_digits(std::string_view text);

}  // namespace wavecart
