// The two line layouts: every field at its columns whatever its length.
#include "core/frame/codepage.h"
#include "core/input/zlog_layout.h"

#include <gtest/gtest.h>

using namespace wavecart;

namespace {

// Baseline that the tests copy and alter field by field. The second multiplier is empty on
// purpose, to show what the layout writes for it.
AllRecord all_sample() {
    return AllRecord{"2020/11/28", "09:05", "JA1ABC", "599", "13M", "599", "25H", "25", "", "14", "CW", "1", "QRP"};
}

// Unlike the ALL record, this one holds month and day apart, a time without a colon and a single
// multiplier.
TxtRecord txt_sample() {
    return TxtRecord{"11", "28", "0905", "JA1ABC", "599", "13M", "599", "25H", "25", "14", "CW", "1", "QRP"};
}

}  // namespace

// Column n is index n - 1. The empty second multiplier is written as "-", so its field is not left
// blank.
TEST(AllLayout, WritesEveryFieldAtItsColumns) {
    const std::string line = format_all_line(all_sample());
    EXPECT_EQ(line, "2020/11/28 09:05 JA1ABC       599 13M     599 25H     25    -     14   CW   1  QRP");
    EXPECT_EQ(line.substr(17, 6), "JA1ABC");  // column 18
    EXPECT_EQ(line.substr(46, 3), "25H");     // column 47
    EXPECT_EQ(line.substr(66, 2), "14");      // column 67
    EXPECT_EQ(line.substr(79), "QRP");        // column 80
}

// In the short row 15 blanks follow the "5": three fill up its field of four, eight stand for the
// empty number and four for the empty received report, so "25H" still starts at column 47. In the
// long row mode and points are cut to five and three characters and touch: "PSK12" and "100".
TEST(AllLayout, ShortValuesArePaddedAndLongOnesCutSoNoColumnMoves) {
    struct Case {
        const char* what;
        AllRecord rec;
        std::string expected;
    };
    AllRecord short_rst = all_sample();
    short_rst.rst_sent = "5";
    short_rst.rst_rcvd = "";
    short_rst.sent = "";
    AllRecord long_values = all_sample();
    long_values.call = "JA1ABC/1/QRP/PORTABLE";
    long_values.rcvd = "123456789";  // nine characters: cut to eight
    long_values.mult1 = "ABCDEFGH";
    long_values.mode = "PSK125";
    long_values.points = "1000";
    AllRecord kanji = all_sample();
    kanji.call = SJ("漢字漢字漢字漢字");  // 16 bytes into 13: six whole characters and a blank
    kanji.sent = SJ("東京都");           // 6 bytes fit 8
    kanji.memo = SJ("移動 (7010)");
    // With no values at all, the line is 54 blanks, two multiplier fields with a dash, and 13
    // blanks for band, mode and points: 54 + 12 + 13 = 79.
    AllRecord empty;
    const Case cases[] = {
        {"short", short_rst,
         "2020/11/28 09:05 JA1ABC       5" + std::string(15, ' ') + "25H     25    -     14   CW   1  QRP"},
        {"long", long_values,
         "2020/11/28 09:05 JA1ABC/1/QRP/599 13M     599 12345678ABCDEF-     14   PSK12100QRP"},
        {"kanji", kanji,
         "2020/11/28 09:05 " + SJ("漢字漢字漢字") + " 599 " + SJ("東京都") + "  599 25H     25    -     14   CW   1  " +
             SJ("移動 (7010)")},
        {"empty", empty, std::string(54, ' ') + "-     -     " + std::string(13, ' ')},
    };
    for (const auto& c : cases) {
        const std::string line = format_all_line(c.rec);
        EXPECT_EQ(line, c.expected) << c.what;
        // Trailing blanks must not be trimmed, since the memo is found by its column and starts
        // right after these 79 bytes.
        EXPECT_GE(line.size(), 79u) << c.what;
    }
}

// CR and LF each become one blank, so the length stays the same: "JA1\nABC" is still seven
// characters and gets six blanks of padding. Written as they are, they would split one contact
// into two lines.
TEST(AllLayout, ALineEndInsideAValueNeverBreaksTheLine) {
    AllRecord r = all_sample();
    r.memo = "A\r\nB";
    r.call = "JA1\nABC";
    EXPECT_EQ(format_all_line(r),
              "2020/11/28 09:05 JA1 ABC      599 13M     599 25H     25    -     14   CW   1  A  B");
}

// The result has ten characters in all three calls. A missing year becomes four blanks, and a
// month given as " 1" loses its blank before the zero is added.
TEST(AllLayout, DateKeepsMonthAndDayColumnsWithoutAYear) {
    EXPECT_EQ(all_date("2020", "1", "5"), "2020/01/05");
    EXPECT_EQ(all_date("2020", "11", "28"), "2020/11/28");
    EXPECT_EQ(all_date("", " 1", "05"), "    /01/05");
}

// Several fields touch here, such as the report and the number in "59913M", so the line can be
// taken apart only by column.
TEST(TxtLayout, WritesEveryFieldAtItsColumns) {
    const std::string line = format_txt_line(txt_sample());
    EXPECT_EQ(line, " 11  28 0905 JA1ABC     59913M       59925H           25    14  CW  1   QRP");
    EXPECT_EQ(line.substr(13, 6), "JA1ABC");  // column 14
    EXPECT_EQ(line.substr(40, 3), "25H");     // column 41
    EXPECT_EQ(line.substr(60, 2), "14");      // band right-aligned in 57-62
    EXPECT_EQ(line.substr(64, 2), "CW");      // column 65
    EXPECT_EQ(line.substr(72), "QRP");        // column 73
}

// Reports, multiplier and band are right-aligned, so a short report gives "  5". In the long row
// "PSK3" and "1000" are the cut mode and points, which together look like "PSK31000". In the dash
// row a lone "-" is written as blanks: five end the received number, eight are the multiplier and
// two precede "1200", 15 in all.
TEST(TxtLayout, ShortValuesArePaddedAndLongOnesCutSoNoColumnMoves) {
    struct Case {
        const char* what;
        TxtRecord rec;
        std::string expected;
    };
    TxtRecord short_rst = txt_sample();
    short_rst.month = "1";
    short_rst.day = "5";
    short_rst.rst_sent = "5";
    short_rst.rst_rcvd = "";
    short_rst.points = "";
    short_rst.memo = "";
    TxtRecord long_values = txt_sample();
    long_values.call = "JA1ABC/1/QRP";
    long_values.sent = "12345678901";
    long_values.rcvd = "123456789";
    long_values.mult = "AS-007";  // a dash inside a multiplier stays
    long_values.band = "10G";
    long_values.mode = "PSK31";
    long_values.points = "10000";
    TxtRecord dash = txt_sample();
    dash.mult = "-";  // no multiplier
    dash.band = "1200";
    dash.mode = "RTTY";
    const Case cases[] = {
        {"short", short_rst, "  1   5 0905 JA1ABC       513M          25H           25    14  CW      "},
        {"long", long_values, " 11  28 0905 JA1ABC/1/QR599123456789059912345678  AS-007   10G  PSK31000QRP"},
        {"dash", dash, " 11  28 0905 JA1ABC     59913M       59925H" + std::string(15, ' ') + "1200  RTTY1   QRP"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_txt_line(c.rec), c.expected) << c.what;
}

// A right-aligned cut drops characters from the front. The last three bytes of two double-byte
// characters would begin with half of the first, so that one goes entirely and a blank fills its
// byte.
TEST(TxtLayout, RightAlignedCutKeepsWholeCharacters) {
    EXPECT_EQ(fit_right("12345", 3), "345");
    EXPECT_EQ(fit_right("5", 3), "  5");
    EXPECT_EQ(fit_right(SJ("ア漢字"), 4), SJ("漢字"));    // ア is one byte
    EXPECT_EQ(fit_right(SJ("漢字"), 3), " " + SJ("字"));  // no half character
    EXPECT_EQ(fit_left(SJ("漢字"), 3), SJ("漢") + " ");
}

// The start texts must remain prefixes of the full first lines; otherwise a log written with the
// full line would not match a test for its start.
TEST(Banners, AreTheFixedTexts) {
    EXPECT_EQ(kTxtHeader.size(), 76u);
    EXPECT_EQ(kAllBanner.substr(0, kAllBannerStart.size()), kAllBannerStart);
    EXPECT_EQ(kTxtHeader.substr(0, kTxtHeaderStart.size()), kTxtHeaderStart);
}
