// The frequency, operator and memo taken out of a zLog line, and the line readers' columns.
#include "core/frame/codepage.h"
#include "core/input/zlog_layout.h"
#include "core/input/zlog_text.h"

#include <gtest/gtest.h>

using namespace wavecart;

// The first "(" and the ")" after it decide the result even when a later pair holds a better
// number: "QRP (0) (7010)" gives the band "7", not "7.010". A whole number is taken as kHz, and
// the point goes in before its last three digits, so "1295000" becomes "1295.000". In these rows
// four to seven digits pass, while three or eight give an empty string, as malformed text does.
TEST(FreqParen, TakesTheNumberBetweenTheFirstParenthesesOnly) {
    struct Case {
        const char* line;
        const char* band;
        const char* freq;
    } cases[] = {
        {"QRP (7010)", "7", "7.010"},
        {"(14025)", "14", "14.025"},
        {"(7010) QRP", "7", "7.010"},             // text after ")" does not matter
        {"%%OP1%% (7010) QRP", "7", "7.010"},
        {"(144100)", "144", "144.100"},
        {"(1295000)", "1200", "1295.000"},
        {"(14.025)", "14", "14.025"},             // already in MHz
        {"(7.01)", "7", "7.01"},
        {"(0)", "18", "18"},                      // no frequency logged: the band
        {"QRP (0) (7010)", "7", "7"},
        {"( 7010 )", "7", "7.010"},
        {"(599)", "7", ""},                       // too short for kHz
        {"(10368100)", "10G", ""},                // too long
        {"(QRP)", "7", ""},                       // not a number
        {"(1.2.3)", "7", ""},
        {"(7010", "7", ""},                       // never closed
        {"no parentheses", "7", ""},
        {")7010(", "7", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(get_freq_paren(c.line, c.band), c.freq) << c.line;
}

// A mark is two percent signs, so the single one in "50%" opens nothing. Blanks just inside the
// marks are trimmed away.
TEST(OpName, TakesTheTextBetweenTheMarks) {
    struct Case {
        const char* line;
        const char* op;
    } cases[] = {
        {"%%OP1%% QRP", "OP1"},
        {"QRP %% JH1XYZ %% (7010)", "JH1XYZ"},
        {"%%OP3 (5760100)", ""},   // not closed: no operator, never an earlier one
        {"no mark", ""},
        {"50%", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(get_op_name(c.line), c.op) << c.line;
    // A NUL ends the line.
    EXPECT_EQ(get_op_name(std::string("%%AB%%\0%%CD%%", 14)), "AB");
    // The explicit length carries the bytes after the NUL into the string, which the bare literal
    // would lose. The complete pair behind the NUL must stay unseen, so the result is empty rather
    // than "CD".
    EXPECT_EQ(get_op_name(std::string("x\0%%CD%%", 8)), "");
}

// What remains is trimmed at both ends but not squeezed inside. "QRP (7010) QSB" keeps the blank
// on either side of the parentheses plus one in their place, hence three blanks in the expected
// text.
TEST(Memo, DropsTheDupeMarkTheOperatorAndTheFrequency) {
    struct Case {
        std::string memo;
        std::string expected;
    } cases[] = {
        {"%%OP1%% QRP (7010)", "QRP"},
        {"QSB -DUPE- (10120)", "QSB"},
        {"(7010) QRP", "QRP"},
        {"QRP (7010) QSB", "QRP   QSB"},
        {"QRP (7010", "QRP (7010"},  // "(" without ")": the text stays
        {SJ("移動運用 (50150)"), SJ("移動運用")},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(get_memo(c.memo), c.expected) << c.memo;
}

// Eight characters of received number fill their field, so the multiplier follows with no blank
// between. Splitting at blanks would join the two; the reader has to cut by column. The mode comes
// back as three characters, and the call keeps its padding to 13.
TEST(AllLine, ReadsTheColumnsTheLayoutWrites) {
    ZlogTextOptions opt;
    opt.want_memo = true;
    Contact c;
    AllRecord rec{"2020/11/28", "09:05", "JA1ABC", "599", "", "599", "12345678", "ABCDEF", "", "1200",
                  "RTTY", "100", SJ("漢字 メモ")};
    ASSERT_TRUE(read_all_line(format_all_line(rec), opt, c));
    EXPECT_EQ(c.qso_rcvd, "12345678");  // never the first byte of the multiplier
    EXPECT_EQ(c.qso_band, "1200");
    EXPECT_EQ(c.qso_mode, "RTT");
    EXPECT_EQ(c.qso_call, "JA1ABC       ");
    EXPECT_EQ(c.qso_memo, SJ("漢字 メモ"));
    // A blank or empty line returns false, meaning no contact, and is not reported as an error.
    EXPECT_FALSE(read_all_line("   \t", opt, c));
    EXPECT_FALSE(read_all_line("", opt, c));
}

// One Contact is filled twice on purpose. The second line has no parentheses and an unclosed
// operator mark, so frequency and operator must be reset to empty, or the first contact's "7.010"
// and "OP1" would be credited to the second.
TEST(AllLine, NothingCarriesOverFromTheContactBefore) {
    ZlogTextOptions opt;
    opt.freq = true;
    opt.want_op = true;
    opt.want_memo = true;
    Contact c;
    const std::string first = "2020/11/28 09:05 JA1ABC       599 13M     599 25H     -     -     7    CW   1  %%OP1%% QRP (7010)";
    const std::string second = "2020/11/28 09:06 JA1XYZ       599 13M     599 25H     -     -     7    CW   1  %%OP2 QSB";
    ASSERT_TRUE(read_all_line(first, opt, c));
    EXPECT_EQ(c.qso_freq, "7.010");
    EXPECT_EQ(c.qso_op, "OP1");
    ASSERT_TRUE(read_all_line(second, opt, c));
    EXPECT_EQ(c.qso_freq, "");
    EXPECT_EQ(c.qso_op, "");
    // The unclosed mark itself is dropped from the memo, but the text behind it stays.
    EXPECT_EQ(c.qso_memo, "OP2 QSB");
}

// The mode has four columns in this layout, so PSK31 and PSK63 reach the line as "PSK3" and "PSK6"
// and must still read back in full, while PSK125 arrives as "PSK1" and reads as plain "PSK".
TEST(TxtLine, ReadsTheBandAndModeTheLayoutWrites) {
    ZlogTextOptions opt;
    // A TXT line carries month and day but no year, so the year comes from the options.
    opt.year = "2021";
    struct Case {
        const char* band;
        const char* mode;
        const char* read_band;
        const char* read_mode;
    } cases[] = {
        {"1.9", "CW", "1.9", "CW"},     {"14", "SSB", "14", "SSB"},    {"1200", "FM", "1200", "FM"},
        {"10G", "AM", "10G", "AM"},     {"5600", "RTTY", "5600", "RTT"}, {"430", "PSK31", "430", "PSK31"},
        {"7", "PSK63", "7", "PSK63"},   {"2400", "PSK125", "2400", "PSK"},
    };
    for (const auto& c : cases) {
        for (const char* month : {"1", "11"}) {
            TxtRecord rec{month, "5", "0905", "JA1ABC", "599", "13M", "599", "13 AS", "", c.band, c.mode, "1", ""};
            Contact got;
            ASSERT_TRUE(read_txt_line(format_txt_line(rec), opt, got));
            EXPECT_EQ(got.qso_band, c.read_band) << c.band << " month " << month;
            EXPECT_EQ(got.qso_mode, c.read_mode) << c.mode;
            EXPECT_EQ(got.qso_rcvd, "13");
            EXPECT_EQ(got.qso_month, std::string(month) == "1" ? "01" : "11");
            EXPECT_EQ(got.qso_day, "05");
            EXPECT_EQ(got.YYYY, "2021");
        }
    }
}

// With the IOTA option on, the reference replaces the received number: "13" holds no continent
// code and leaves the field empty. Digits before the code are skipped and those after it are not
// padded, so "25NA1" becomes "NA-1".
TEST(TxtLine, TheIotaReferenceIsTheFirstContinentCode) {
    ZlogTextOptions opt;
    opt.want_iota = true;
    opt.want_memo = true;
    struct Case {
        const char* rcvd;
        const char* iota;
    } cases[] = {
        {"AS007", "AS-007"}, {"OC-001", "OC-001"}, {"EU005NA", "EU-005"},  // the leftmost code wins
        {"13", ""},          {"25NA1", "NA-1"},
    };
    for (const auto& c : cases) {
        TxtRecord rec{"11", "28", "0905", "JA1ABC", "599", "13M", "599", c.rcvd, "", "14", "CW", "1", "QSL"};
        Contact got;
        ASSERT_TRUE(read_txt_line(format_txt_line(rec), opt, got));
        EXPECT_EQ(got.qso_rcvd, c.iota) << c.rcvd;
        // A reference found is also put in front of the memo with one blank between; without one
        // the memo stays as logged.
        EXPECT_EQ(got.qso_memo, std::string(*c.iota ? std::string(c.iota) + " QSL" : "QSL")) << c.rcvd;
    }
}
