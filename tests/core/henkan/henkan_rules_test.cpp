// The per-contact decisions that need only the contact's own values.
#include "core/frame/codepage.h"
#include "core/pipeline/henkan_rules.h"

#include <gtest/gtest.h>

#include <tuple>

namespace wavecart::henkan {
namespace {

// The whole text must match, in upper case: "BPSK" is not taken for "PSK", and "rty" passes
// through unchanged.
TEST(HenkanRules, ModeAliasesAreExact) {
    const std::pair<const char*, const char*> cases[] = {
        {"RTY", "RTTY"}, {"TTY", "RTTY"}, {"RTT", "RTTY"},   {"STV", "SSTV"},   {"SST", "SSTV"},
        {"PSK", "PSK31"}, {"PS3", "PSK31"}, {"PS31", "PSK31"}, {"PSK3", "PSK31"}, {"PS6", "PSK63"},
        {"PS63", "PSK63"}, {"PSK6", "PSK63"}, {"BPSK", "BPSK"}, {"rty", "rty"},   {"CW", "CW"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(normalise_mode(in), out) << in;
}

// The user's mode table: only ticked rows, exact comparison, the first matching row wins,
// an empty look-for text matches nothing.
TEST(HenkanRules, TickedModeTableRowsReplaceTheMode) {
    // The rows not set below stay empty and so match nothing. An empty mode must also come back
    // empty, not as the "XX" of the row without a look-for text.
    std::array<ModeRow, 10> rows{};
    rows[0] = {"SSB", "LSB", "0"};   // not ticked
    rows[1] = {"CW", "A1A", "1"};
    rows[2] = {"CW", "CWR", "1"};    // shadowed by the row above
    rows[3] = {"", "XX", "1"};       // no look-for text
    rows[4] = {"FT8 ", " DATA ", "1"};  // edited in the window, not yet trimmed by a save
    rows[5] = {"RTY", "PSK", ""};    // flag never set
    const std::pair<const char*, const char*> cases[] = {
        {"SSB", "SSB"}, {"CW", "A1A"}, {"cw", "cw"}, {"", ""}, {"FT8", "DATA"}, {"RTY", "RTY"}, {"AM", "AM"},
    };
    // "FT8" shows that both sides of a row are trimmed when it is applied: "FT8 " still matches
    // and " DATA " comes out as "DATA".
    for (auto [in, out] : cases) EXPECT_EQ(apply_mode_table(in, rows), out) << in;
}

// The search for "[QTC" ignores case. Once that text is found the result is trimmed, even if
// nothing could be cut; a memo without it keeps its outer blanks.
TEST(HenkanRules, QtcBlockIsCutFromTheMemo) {
    EXPECT_EQ(cut_qtc("CQ [qtc 3/10] QRV"), "CQ  QRV");
    EXPECT_EQ(cut_qtc("  no block  "), "  no block  ");             // untouched, not trimmed
    EXPECT_EQ(cut_qtc("] x [QTC 1/1"), "] x [QTC 1/1");               // "]" before "[QTC": nothing cut, trimmed
    EXPECT_EQ(cut_qtc("[QTC 1/1] a [QTC 1/1] "), "a");                // every occurrence goes
    EXPECT_EQ(cut_qtc(" [QTC 2/5"), "[QTC 2/5");                      // no "]" at all: only trimmed
    // A kanji whose trail byte is "]" (0x5D) is not the closing bracket.
    const std::string memo = std::string("[QTC 1/2 \x81\x5D") + "]" + " ok";
    // The cut must run to the real bracket after the kanji. Stopping at the byte 0x5D inside it
    // would leave "] ok".
    EXPECT_EQ(cut_qtc(memo), "ok");
}

// The result is six characters wide, cut or filled with blanks. The route rules below compare
// against this padded form, for example "QA1Q  " with the manager text "@QA1Q".
TEST(HenkanRules, BaseCallSixCharacters) {
    EXPECT_EQ(base_call6("QA1QQQQ"), "QA1QQQ");
    EXPECT_EQ(base_call6("QA1Q"), "QA1Q  ");
    EXPECT_EQ(base_call6(""), "      ");
}

// Cutting and filling count characters: a double-byte character is one, and a lead byte
// left alone at the end takes the first filling blank with it.
TEST(HenkanRules, FittedAndLastCharactersCountDoubleByteCharactersOnce) {
    const std::string taro = SJ("太郎"), yokohama = SJ("横浜市");
    // In "A\x82" filled to 3, the lead byte and the first blank count as one character, so two
    // blanks are added and the result has four bytes.
    const std::tuple<std::string, size_t, std::string> fits[] = {
        {"AB", 4, "AB  "},
        {"ABCDE", 3, "ABC"},
        {taro, 3, taro + " "},
        {taro, 1, taro.substr(0, 2)},
        {"A\x82", 3, "A\x82  "},
        {"A\x82", 2, "A\x82 "},
        {"AB", 0, ""},
    };
    for (const auto& [text, n, out] : fits) EXPECT_EQ(fit_chars(text, n), out) << text << " " << n;
    const std::tuple<std::string, size_t, std::string> lasts[] = {
        {yokohama, 2, yokohama.substr(2)}, {"0905J", 3, "05J"}, {"AB", 5, "AB"}, {"", 3, ""}, {"AB", 0, ""},
    };
    // Asking for more characters than there are returns the whole text. The last two of the three
    // kanji start at byte 2.
    for (const auto& [text, n, out] : lasts) EXPECT_EQ(last_chars(text, n), out) << text << " " << n;
}

struct RouteCase {
    const char* name;
    bool hit;
    bool Check9;
    const char* QSL_Q;
    const char* route_in;  // after the No-QSL rules
    const char* mng_via_in;
    const char* base6;
    const char* route_out;
    const char* mng_via_out;
    const char* qsl;  // with QSL_S "*"
};

// A lone "@" means no manager, and a manager text naming the contact's own call is emptied; both
// lead back to the default route. "@DIRECT" and "@via buro" lose their "@", and "@@QA1MGR" keeps
// one. Route "N" stays "N" but the manager text is kept. The QSL field is three characters: "M* "
// for a manager, "N  " without the mark for "N".
TEST(HenkanRules, RouteManagerTextAndQslField) {
    const RouteCase cases[] = {
        {"no manager", false, false, "J", "", "@", "QA1QQQ", "J", "", "J* "},
        {"manager", false, false, "J", "", "@QA1MGR", "QA1QQQ", "M", "@QA1MGR", "M* "},
        {"manager, Check9", false, true, "J", "", "@QA1MGR", "QA1QQQ", "N", "@QA1MGR", "N  "},
        {"direct", false, false, "J", "", "@DIRECT", "QA1QQQ", "M", "DIRECT", "M* "},
        {"buro lower case", false, false, "J", "", "@via buro", "QA1QQQ", "M", "via buro", "M* "},
        {"double @", false, false, "J", "", "@@QA1MGR", "QA1QQQ", "M", "@QA1MGR", "M* "},
        {"own call", false, false, "J", "", "@QA1QQQ", "QA1QQQ", "J", "", "J* "},
        {"own call, QSL_Q blank", false, false, " ", "", "@QA1QQQ", "QA1QQQ", " ", "", " * "},
        {"own call short base", false, false, "J", "", "@QA1Q", "QA1Q  ", "J", "", "J* "},
        {"worked before, no manager", true, false, "J", "N", "@", "QA1QQQ", "N", "", "N  "},
        {"worked before", true, false, "J", "N", "@QA1MGR", "QA1QQQ", "N", "@QA1MGR", "N  "},
        {"No-QSL rule, manager", false, false, "J", "N", "@QA1MGR", "QA1QQQ", "N", "@QA1MGR", "N  "},
        {"No-QSL rule, none", false, false, "J", "N", "@", "QA1QQQ", "N", "", "N  "},
        {"web skipped for N", false, false, "J", "N", "", "QA1QQQ", "N", "", "N  "},
        {"empty manager text", false, false, "J", "", "", "QA1QQQ", "J ", "", "J* "},
        {"no manager, QSL_Q blank", false, false, " ", "", "@", "QA1QQQ", "J", "", " * "},
    };
    for (const RouteCase& c : cases) {
        std::string route = c.route_in, via = c.mng_via_in;
        // Both calls change their arguments in place, and decide_route needs the manager text
        // already reduced by the first one.
        apply_manager_text_rules(via, route, c.base6);
        decide_route(c.hit, c.Check9, c.QSL_Q, via, route);
        EXPECT_EQ(route, c.route_out) << c.name;
        EXPECT_EQ(via, c.mng_via_out) << c.name;
        EXPECT_EQ(qsl_field(route, c.QSL_Q, "*"), c.qsl) << c.name;
    }
}

// A call without a slash is given from seven characters on. One slash gives nothing even in a
// longer call, and two slashes give the whole call.
TEST(HenkanRules, CallsValue) {
    EXPECT_EQ(calls_value("QA1QQQQ"), "QA1QQQQ");
    EXPECT_EQ(calls_value("QA1QQQ"), "");
    EXPECT_EQ(calls_value("QA1QQQ/QB7"), "");
    EXPECT_EQ(calls_value("QB7/QA1QQQ/P"), "QB7/QA1QQQ/P");
}

// A short number is filled to three digits, so "AS7" becomes "AS-007". wk goes in as a copy of the
// exchange and may be shortened by the call, so each case also checks that it is unchanged.
TEST(HenkanRules, IotaForms) {
    TraceLog trace;
    const std::pair<const char*, const char*> cases[] = {
        {"AS007", "AS-007"}, {"599 AS7", "AS-007"}, {"599 AS-007", "AS-007"}, {"OC-123 ABC", "OC-ABC"},
        {"599 123", ""},     {"EU", "EU-00"},       {"  EU", ""},
    };
    for (auto [in, out] : cases) {
        std::string wk = in;
        EXPECT_EQ(iota_chk(trace, in, wk), out) << in;
        EXPECT_EQ(wk, in) << in;
    }
    // The code at the fourth character: the exchange is read to its eighth character only,
    // and the "Rcvd" item shows only those eight.
    std::string wk = "59 EU123 XYZ";
    EXPECT_EQ(iota_chk(trace, "59 EU123 XYZ", wk), "EU-123");
    EXPECT_EQ(wk, "59 EU123");
}

// opt7 picks the side: "259" gives 25 with 0 and 59 with 1, while -1 gives nothing. One character
// is filled with a zero, and outer blanks do not count. From the left, "2A" is refused unless zlo
// is set. Without a zone the prefix is left out too.
TEST(HenkanRules, ZoneValue) {
    struct Z {
        const char* rcvd;
        bool zlo;
        int opt7;
        const char* zone;
    };
    const Z cases[] = {
        {"5", false, 1, "CQ = 05"},   {"25", false, 1, "CQ = 25"}, {"", false, 1, ""},
        {"A", false, 0, ""},          {"A", false, 1, "CQ = 0A"},  {"5", false, 0, "CQ = 05"},
        {"2A", false, 0, ""},         {"2A", true, 0, "CQ = 2A"},  {" 7 ", true, 1, "CQ = 07"},
        {"25", false, -1, ""},        {"259", false, 0, "CQ = 25"}, {"259", false, 1, "CQ = 59"},
        {"25A", false, 0, "CQ = 25"}, {"A25", false, 0, ""},       {"125", true, 1, "CQ = 25"},
    };
    for (const Z& c : cases) EXPECT_EQ(zone_value(c.rcvd, c.zlo, c.opt7, "CQ = "), c.zone) << c.rcvd;
}

// The contest name counts only when the flag is true: the last case has the same "(Asia)" contest
// as an earlier one but keeps its zone. File names match without regard to case, as "Ref21.all"
// shows.
TEST(HenkanRules, ZoneClearedByContestOrFileNameOnly) {
    EXPECT_TRUE(zone_cleared_for("my_asia_2021.txt", false, ""));
    EXPECT_TRUE(zone_cleared_for("aa.all", false, ""));
    EXPECT_TRUE(zone_cleared_for("Ref21.all", false, ""));
    EXPECT_FALSE(zone_cleared_for("cq_ww.all", false, ""));
    EXPECT_TRUE(zone_cleared_for("x.zlo", true, "All Asian DX Contest (Asia)"));
    EXPECT_TRUE(zone_cleared_for("x.zlo", true, SJ("REFコンテスト(DX)")));
    EXPECT_FALSE(zone_cleared_for("x.all", false, "All Asian DX Contest (Asia)"));
}

// A time that already has its colon must not get a second one, since an unshifted time can arrive
// in either form.
TEST(HenkanRules, DateAndTimeForms) {
    EXPECT_EQ(date_form("210307"), "21/03/07");
    EXPECT_EQ(time_form("0905U"), "09:05U");
    EXPECT_EQ(time_form("09:05U"), "09:05U");
}

}  // namespace
}  // namespace wavecart::henkan
