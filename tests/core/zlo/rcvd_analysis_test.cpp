/*
 * Checks how received exchanges and call signs in four log forms (ALL, TXT, binary ZLO and RTCL)
 * turn into flags, counts and label texts. A test writes a small log into a temporary folder,
 * points st.input.in_name at it, runs a scan and compares st.rcvd and the returned labels.
 * Settings such as Check6 and the Rmks lists are read during the scan, so they have to be set
 * before it. Several tests run more than one scan on the same state, which also shows that results
 * of an earlier scan do not leak into the next. The helpers at the top keep the fixed columns the
 * ALL and TXT scans rely on.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/rcvd_analysis.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// Returns exactly n characters, cutting as well as filling, so a long value can't push the columns
// behind it to the right. For example "001" with n = 8 becomes "001" and five blanks.
std::string pad(const std::string& s, size_t n) { return s.size() >= n ? s.substr(0, n) : s + std::string(n - s.size(), ' '); }

// A zLog ALL contact line: call at 18, received number at 47.
std::string all_line(const std::string& call, const std::string& rcvd) {
    // The date and time with their blank take columns 1 to 17, the call 18 to 30, the sent part 31
    // to 42 and the second report 43 to 46, which puts the received number at 47. Changing a width
    // here moves the column the scan reads.
    return "2020/11/28 00:05 " + pad(call, 13) + "599 " + pad("001", 8) + "599 " + pad(rcvd, 8) +
           "-     -     14   CW   1  ";
}

// A zLog TXT contact line: call at 14, received number at 41.
std::string txt_line(const std::string& call, const std::string& rcvd, const std::string& mult = "") {
    // mult is right-aligned in the 8 columns from 49, directly behind the received number in 41 to
    // 48. It must not be longer than 8 characters, because 8 - mult.size() is unsigned and would
    // wrap to a huge length.
    return " 11  28 0005 " + pad(call, 11) + "599" + pad("001", 10) + "599" + pad(rcvd, 8) +
           std::string(8 - mult.size(), ' ') + mult + "    14" + "  " + "CW  " + "1   ";
}

// First line of an ALL log. A log with nothing but this line gives no flags, so it is not taken
// for a contact; an empty exchange would have set the state flag.
const char* kAllBanner = "zLog for Windows       by Wavecart 5.44";
const char* kTxtHeader = "mon day time  callsign      sent         rcvd      multi   MHz mode pts memo";

// The order of the members matters: st is built from ui, and tmp is destroyed last, after st has
// let go of the trace file inside the folder.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() { st.trace.open(tmp / "trace.txt"); }

    // Makes the log the current input. The contact lines are converted to CP932, while first is
    // written as given and so has to be ASCII. A second call in the same test keeps the settings
    // and flags of st.
    void write(const std::string& name, const std::string& first, const std::vector<std::string>& lines) {
        st.input.in_name = tmp / name;
        std::string text = first + "\r\n";
        for (const auto& l : lines) text += utf8_to_cp932(l) + "\r\n";
        write_file(st.input.in_name, text);
    }
};

// The call is split at its first "/". portable is 1 when the left part sorts before the right one
// as text: "JA1ABC" < "P" counts, "W1AW" < "P" does not, and "JA" < "JA1ABC/P" counts because a
// prefix sorts first. long_hits adds up separate reasons, so one call can give 2.
TEST(CallCounts, PortableAndLongCallShapes) {
    struct Case {
        const char* call;
        int portable, long_hits;
    } cases[] = {
        {"JA1ABC/P", 1, 0},        // the base part sorts before P
        {"W1AW/P", 0, 0},          // W sorts after P
        {"JA1ABC/1", 0, 0},        // a digit after "/" sorts before every letter
        {"JA/JA1ABC/P", 1, 2},     // a second "/" and a right part of 8 characters
        {"KH/JA1ABC/P", 0, 2},     // K does not sort before J
        {"JA1ABCDE", 0, 1},        // long without "/"
        {"JA1ABC", 0, 0},          // 6 characters is not long
        {"JA1ABCD/JH1", 1, 1},     // a left part of 7 characters
        {"P/JA1ABCDEF", 0, 1},     // a right part of 8 characters
        {"", 0, 0},
    };
    for (const auto& c : cases) {
        auto r = call_counts(c.call);
        EXPECT_EQ(r.portable, c.portable) << c.call;
        EXPECT_EQ(r.long_hits, c.long_hits) << c.call;
    }
}

// One set of exchanges with the results expected from it. path lacks the end of its extension,
// which the test adds for the scan in use: "cq.x" becomes "cq.xall" or "cq.xtxt".
struct FlagCase {
    std::vector<std::string> exchanges;
    const char* path;  // file name
    const char* check6;
    int zone, state, iota;
    const char* con_no;
};

// Without a forced zone, the zone flag needs numeric exchanges with none of 3 characters, and the
// state flag needs at least one that is not numeric. Exactly one "00" among numeric exchanges
// selects the age label and suppresses the zone: 00, 25, 30 gives zone 0, but 00, 00, 25 gives
// zone 1.
const FlagCase kFlagCases[] = {
    {{"001", "002", "003"}, "cq.x", "0", 0, 0, 0, ""},           // serial numbers
    {{"14", "25", "3"}, "cq.x", "0", 1, 0, 0, ""},               // zones
    {{"14", "25", "001"}, "cq.x", "0", 0, 0, 0, ""},             // one of 3 characters
    {{"14", "25", "001"}, "iaru hf.x", "0", 1, 0, 0, ""},        // the path names the contest
    {{"14", "25", "001"}, "cq.x", "1", 1, 0, 0, ""},             // the zone option
    {{"00", "25", "30"}, "cq.x", "0", 0, 0, 0, "RST + 年齢"},     // ages: one "00"
    {{"00", "00", "25"}, "cq.x", "0", 1, 0, 0, ""},              // two "00": no age rule
    {{"00", "25", "MA"}, "cq.x", "0", 0, 1, 0, ""},              // a text among them: no age rule
    {{"AS007", "001AS007"}, "cq.x", "0", 0, 1, 1, ""},           // IOTA references
    {{"", "14"}, "cq.x", "0", 0, 1, 0, ""},                      // an empty exchange is not numeric
    {{"MA", "ON", "NH"}, "cq.x", "0", 0, 1, 0, ""},              // state names
    {{"12345678"}, "cq.x", "0", 1, 0, 0, ""},                    // long but numeric: no IOTA
};

TEST(ExchangeFlags, AllAndTxtScansSetTheFlagsOfTheirExchanges) {
    // Both scans have to give the same flags for the same exchanges, so the whole table runs once
    // per line format.
    for (bool txt : {false, true}) {
        for (const auto& c : kFlagCases) {
            // A new state per case, so no flag or setting is carried over from the case before.
            Fixture f;
            std::vector<std::string> lines;
            for (size_t i = 0; i < c.exchanges.size(); ++i)
                lines.push_back(txt ? txt_line("JA1ABC", c.exchanges[i]) : all_line("JA1ABC", c.exchanges[i]));
            f.write(std::string(c.path) + (txt ? "txt" : "all"), txt ? kTxtHeader : kAllBanner, lines);
            f.st.settings.Check6 = c.check6;
            auto labels = txt ? check_rcvd_txt(f.st) : check_rcvd_all(f.st);
            // The assertions below are shared by both formats and the whole table; this adds the
            // format, file name and first exchange to a failure message.
            SCOPED_TRACE(std::string(txt ? "txt " : "all ") + c.path + " " + c.exchanges[0]);
            EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, c.zone);
            EXPECT_EQ(f.st.rcvd.rcvd_state_flag, c.state);
            EXPECT_EQ(f.st.rcvd.rcvd_iota_flag, c.iota);
            EXPECT_EQ(labels.lblCon_No, c.con_no);
            EXPECT_TRUE(labels.clear_lblDX);
        }
    }
}

TEST(ExchangeFlags, TheTableCountsEachSlot) {
    ExchangeTable t;
    for (const char* e : {"AS007", "001AS007", "00", "", SJ("東京").c_str()}) t.add(e);
    EXPECT_EQ(t.lines, 5);
    // Slots 0, 5 and 8 go by the length of the exchange: "" has 0 characters, "AS007" has 5 and
    // "001AS007" has 8.
    EXPECT_EQ(t.slot[0], 1);
    EXPECT_EQ(t.slot[2], 2);  // "00" and the two double-byte characters
    EXPECT_EQ(t.slot[5], 1);
    EXPECT_EQ(t.slot[8], 1);
    EXPECT_EQ(t.slot[10], 1);
    EXPECT_EQ(t.slot[11], 4);
    EXPECT_EQ(t.slot[12], 3);  // "AS007", "" and the kanji
    EXPECT_EQ(t.slot[13], 1);
    EXPECT_EQ(t.slot[14], 1);
    EXPECT_EQ(t.slot[15], 1);
}

TEST(ExchangeFlags, ALogWithoutContactLinesSetsNoFlagButTheForcedZone) {
    for (bool txt : {false, true}) {
        Fixture f;
        // A leftover flag from an earlier log. The scan has to clear it even though no contact
        // line follows.
        f.st.rcvd.rcvd_state_flag = 1;
        f.write(txt ? "cq.txt" : "cq.all", txt ? kTxtHeader : kAllBanner, {});
        txt ? check_rcvd_txt(f.st) : check_rcvd_all(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 0);
        EXPECT_EQ(f.st.rcvd.rcvd_state_flag, 0);
        EXPECT_EQ(f.st.rcvd.rcvd_iota_flag, 0);
        EXPECT_EQ(f.st.rcvd.rcvd_port_count, 0);

        // The zone is forced by the file name alone. The upper-case name here and "iaru hf" in the
        // flag table show that case does not matter.
        f.write(txt ? "IARU.txt" : "IARU.all", txt ? kTxtHeader : kAllBanner, {});
        txt ? check_rcvd_txt(f.st) : check_rcvd_all(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);

        // Not even a header line.
        f.st.input.in_name = f.tmp / "empty.all";
        // An empty file is a valid input and does not throw. The zone flag is still 1 from the
        // IARU log, so reading 0 afterwards proves the reset.
        write_file(f.st.input.in_name, "");
        check_rcvd_all(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 0);
    }
}

TEST(ExchangeFlags, ColumnsOfTheScansAndShortLines) {
    Fixture f;
    // An ALL line shorter than 47 bytes has an empty exchange; a line with LF or CR ends too.
    f.st.input.in_name = f.tmp / "cq.all";
    // Written directly because Fixture::write would end the lines with CR LF, while this log mixes
    // a lone LF and a lone CR. The first contact stops at column 37, well before the exchange at
    // 47.
    write_file(f.st.input.in_name, std::string(kAllBanner) + "\n2020/11/28 00:05 JA1ABC/P     599 001\r" +
                                       all_line("JA1ABCDEFGHIJ", "14") + "\n");
    check_rcvd_all(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_state_flag, 1);  // the empty exchange
    EXPECT_EQ(f.st.rcvd.rcvd_port_count, 1);
    // The ALL scan reads 11 bytes of the call: JA1ABCDEFGH is long.
    EXPECT_EQ(f.st.rcvd.rcvd_long_call_count, 1);

    // The TXT scan reads the call from 13 (the blank before it) and 9 bytes of the exchange.
    f.write("cq.txt", kTxtHeader, {txt_line("JA1ABC/P", "12345678", "9ABCDEFG")});
    check_rcvd_txt(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_port_count, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);  // 9 digits: numeric, none of 3 characters
}

// An item is missing when it is placed in one of the Rmks lists but the exchanges don't supply it.
// 001 and 002 are serial numbers, so zone, state and IOTA are all reported, in that order. $DX is
// counted as placed but never listed as missing.
TEST(ExchangeFlags, MissingItemsAreListedForThePlacedItems) {
    Fixture f;
    f.st.settings.Rmks1_cfg = "MNG,Zone,,,,,,,,,,,";
    f.st.settings.Rmks2_cfg = utf8_to_cp932("州名,IOTA,$DX,,,,,,,,,,");
    f.write("cq.all", kAllBanner, {all_line("JA1ABC", "001"), all_line("W1AW", "002")});
    auto labels = check_rcvd_all(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_missing_items, " zone 番号 ,  州名 ,  IOTA 番号 , ");
    // The labels are optional, and an unset one leaves the form as it is. The test must stop here
    // if they are unset, since the next lines dereference them.
    ASSERT_TRUE(labels.lblMsg1 && labels.lblMsg2);
    EXPECT_EQ(labels.lblMsg1->caption, " ｺﾝﾃｽﾄ・ﾅﾝﾊﾞｰ に下記は含まれません。");
    EXPECT_EQ(labels.lblMsg1->colour, 12);
    EXPECT_EQ(labels.lblMsg2->caption, " zone 番号 ,  州名 ,  IOTA 番号 , ");
    EXPECT_EQ(labels.lblMsg2->colour, 12);
    EXPECT_TRUE(labels.reset_rmks_colours);
    EXPECT_FALSE(labels.highlight_item);
    EXPECT_EQ(f.st.rcvd.rcvd_has_dx_item, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_has_calls_item, 0);

    // Exchanges that fill every placed item: the labels are emptied.
    f.write("cq.all", kAllBanner, {all_line("JA1ABC", "14"), all_line("W1AW", "MA"), all_line("K1ZZ", "EU-00123")});
    labels = check_rcvd_all(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_missing_items, " zone 番号 , ");  // a text among them: no zone
    f.write("cq.all", kAllBanner, {all_line("JA1ABC", "14")});
    f.st.settings.Rmks1_cfg = "MNG,Zone,,,,,,,,,,,";
    f.st.settings.Rmks2_cfg = ",,,,,,,,,,,,";
    labels = check_rcvd_all(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_missing_items, "");
    // The label is set to an empty caption rather than left unset, so a message from an earlier
    // log disappears from the form.
    EXPECT_EQ(labels.lblMsg1->caption, "");
    EXPECT_EQ(labels.lblMsg2->caption, "");
}

// 40000 is above 32767, the largest signed 16-bit value. "JA1ABCDE/P" adds one to both counters
// per line: the left part sorts before "P" and has 8 characters.
TEST(ExchangeFlags, CountsGoPastSixteenBitsOnLargeLogs) {
    Fixture f;
    const long n = 40000;
    std::string text = std::string(kAllBanner) + "\r\n";
    for (long i = 0; i < n; ++i) text += all_line("JA1ABCDE/P", "14") + "\r\n";
    f.st.input.in_name = f.tmp / "big.all";
    write_file(f.st.input.in_name, text);
    check_rcvd_all(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_port_count, n);
    EXPECT_EQ(f.st.rcvd.rcvd_long_call_count, n);
    EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);  // every one of the 40000 exchanges is numeric
}

// Record 1 is the header, so nine contacts are records 2 to 10. The first eight give the portable
// count and the ninth alone gives the long call, so leaving out either end of the file changes a
// count.
TEST(ZloScan, CountsTheCallsOfRecordsTwoToTheLast) {
    Fixture f;
    std::vector<ZloQsoFields> qsos(9);
    for (auto& q : qsos) q.call = "JA1ABC/P";
    qsos[8].call = "JA1ABCDEFGHI";
    qsos[8].call_len = 7;  // cut to its stored length: JA1ABCD
    f.st.input.in_name = f.tmp / "cq.zlo";
    write_file(f.st.input.in_name, zlo_file(zlo_header("CQ WPX Contest"), qsos));
    f.st.settings.Rmks1_cfg = "$DX,Calls,,,,,,,,,,,";
    // Set beforehand to show that this scan leaves the flag alone, unlike the text scans, which
    // reset it.
    f.st.rcvd.rcvd_zone_flag = 1;
    auto labels = check_rcvd_zlo(f.st);
    EXPECT_EQ(f.st.rcvd.rcvd_port_count, 8);
    EXPECT_EQ(f.st.rcvd.rcvd_long_call_count, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_has_dx_item, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_has_calls_item, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);  // the flags come from the contest name, not here
    EXPECT_TRUE(labels.clear_lblDX);
    EXPECT_FALSE(labels.lblMsg1);
    EXPECT_FALSE(labels.lblCon_No);
}

// The older layout has the date and time in two fields, 12 fields in total. The newer one joins
// them but adds a field near the end, which makes 13, and its call and received report sit one
// field earlier.
const char* kOld = "QSO,2020/11/28,00:05,JA1ABC/P,599-001,%s,14,1,,,,[FRQ 14025";
const char* kNew = "QSO,2020/11/28 00:05,JA1ABC/P,599-001,%s,14,1,,,,,RTTY,14025";

// Puts the received report in place of "%s". The shape must contain that marker, otherwise find
// returns npos and replace throws.
std::string rtcl(const char* shape, const std::string& rcvd) {
    std::string s = shape;
    return s.replace(s.find("%s"), 2, rcvd);
}

// The word in the box names the layout found in the file, not the one chosen: an old log opened as
// "new" reports 旧. A first line that fits neither layout raises no box.
TEST(RtclScan, TheLayoutOfTheFirstLineMustMatchTheChoice) {
    struct Case {
        std::string first;
        const char* choice;
        const char* word;  // "" when no box
    } cases[] = {
        {rtcl(kOld, "599-14"), "new", "旧"},
        {rtcl(kNew, "599-14"), "old", "新"},
        {rtcl(kOld, "599-14"), "old", ""},
        {rtcl(kNew, "599-14"), "new", ""},
        {rtcl(kNew, "599-14") + ",extra", "old", ""},  // 14 fields decide nothing
        {"", "new", ""},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.write("a.log", c.first, {"second,line"});
        f.st.input.rtcl_layout_choice = c.choice;
        // Starts as a mismatch, so the cases without a box also prove that the scan clears the
        // flag.
        f.st.input.rtcl_layout_mismatch = 1;
        // An answer is queued just for the cases that open a box.
        if (*c.word) f.ui.answer(vbOK);
        check_rcvd_log(f.st);
        if (!*c.word) {
            EXPECT_TRUE(f.ui.boxes.empty()) << c.first;
            EXPECT_EQ(f.st.input.rtcl_layout_mismatch, 0);
            continue;
        }
        ASSERT_EQ(f.ui.boxes.size(), 1u);
        EXPECT_EQ(f.ui.boxes[0].title, "　　ＲＴＣＬのバージョン違いの　＊．ｌｏｇ　です！");
        EXPECT_EQ(f.ui.boxes[0].icon, vbCritical);
        EXPECT_EQ(f.ui.boxes[0].buttons, vbOKOnly);
        EXPECT_EQ(f.ui.boxes[0].text, "[　" + f.st.input.in_name.string() + " ] は\r\n\r\n" + c.word +
                                          "　バージョンのｌｏｇ形式ファイルです。\r\n\r\nファイルを選択し直して下さい。\r\n\r\n\r\n");
        EXPECT_EQ(f.st.input.rtcl_layout_mismatch, 1);
    }
}

// The expected values follow from taking the first 8 characters, removing the hyphens and dropping
// one leading "599". "599-599" becomes "599599" and then "599"; "59-001" becomes "59001", which
// has no leading "599" and stays whole.
TEST(RtclScan, ExchangesOfTheReceivedReport) {
    EXPECT_EQ(rtcl_exchange("599-14"), "14");
    EXPECT_EQ(rtcl_exchange("599-599"), "599");
    EXPECT_EQ(rtcl_exchange("59-001"), "59001");
    EXPECT_EQ(rtcl_exchange("599-AS-007"), "AS0");  // first 8 characters: 599-AS-0
    EXPECT_EQ(rtcl_exchange(""), "");
}

TEST(RtclScan, BothLayoutsCountCallsAndSetTheFlags) {
    for (bool newer : {false, true}) {
        Fixture f;
        const char* shape = newer ? kNew : kOld;
        // These logs have no header line: the text passed as first is a contact too, which is why
        // three calls are counted.
        f.write("a.log", rtcl(shape, "599-14"), {rtcl(shape, "599-05"), rtcl(shape, "\"599-MA\"")});
        f.st.settings.Rmks1_cfg = "Zone,,,,,,,,,,,,";
        auto labels = newer ? check_rcvd_log_new(f.st) : check_rcvd_log_old(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_port_count, 3);
        EXPECT_EQ(f.st.rcvd.rcvd_state_flag, 1);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 0);
        EXPECT_EQ(f.st.rcvd.rcvd_missing_items, " zone 番号 , ");
        EXPECT_FALSE(labels.lblCon_No);  // kept unless the exchanges are ages

        // Same state as before, now with numeric exchanges alone: the zone flag has to rise and
        // the list of missing items has to become empty again.
        f.write("a.log", rtcl(shape, "599-14"), {rtcl(shape, "599-05")});
        newer ? check_rcvd_log_new(f.st) : check_rcvd_log_old(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);
        EXPECT_EQ(f.st.rcvd.rcvd_missing_items, "");

        // 00, 25 and 30 meet the age rule, with a single "00", so the label is set and the zone is
        // suppressed.
        f.write("a.log", rtcl(shape, "599-00"), {rtcl(shape, "599-25"), rtcl(shape, "599-30")});
        labels = newer ? check_rcvd_log_new(f.st) : check_rcvd_log_old(f.st);
        EXPECT_EQ(labels.lblCon_No, "RST + 年齢");
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 0);

        // A short record gives empty fields, not a crash.
        f.write("a.log", "QSO,2020", {});
        // With two fields there is neither a call nor a received report. The empty exchange counts
        // as not numeric, which sets the state flag.
        newer ? check_rcvd_log_new(f.st) : check_rcvd_log_old(f.st);
        EXPECT_EQ(f.st.rcvd.rcvd_state_flag, 1);
    }
}

}  // namespace

namespace {

// The file is never created. The scans have to report that as InputError rather than treat it as
// an empty log, which is accepted elsewhere in these tests.
TEST(RcvdScans, AnUnreadableLogIsBadInput) {
    Fixture f;
    f.st.input.in_name = f.tmp / "missing.all";
    EXPECT_THROW(check_rcvd_all(f.st), InputError);
    EXPECT_THROW(check_rcvd_txt(f.st), InputError);
    EXPECT_THROW(check_rcvd_log(f.st), InputError);
    EXPECT_THROW(check_rcvd_log_new(f.st), InputError);
    EXPECT_THROW(check_rcvd_zlo(f.st), InputError);
}

}  // namespace
