/*
 * Checks the reading of binary zLog logs, from single fields up to the intermediate log
 * zlog_1.txt. The first tests call the date, record and code table functions directly. The others
 * write a log of 256-byte records with the fixture's builders, run read_zlo or read_zlo_head on
 * the shared state, and then look at the parsed zlog_1.txt, the trace, the counters and the
 * message boxes. Settings and placed remark items have to be in the state before read_zlo runs.
 * Record numbers count the header as 1, so the first contact is record 2.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/input/input_open.h"
#include "core/input/zlo.h"
#include "core/input/zlog1.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// tmp is declared first and so destroyed last, after st with its open trace file. drive_path
// points into the same folder because that is where the reader puts zlog_1.txt.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    Fixture() {
        st.drive_path = tmp.path();
        st.input.f_type = "zlo";
        st.trace.open(tmp / "trace.txt");
    }
    // Makes the bytes the current input log. A second call in one test uses the same name, so the
    // new log takes the place of the old one while st keeps its values.
    void log(const std::string& bytes) {
        st.input.in_name = tmp / "CQWW.ZLO";
        write_file(st.input.in_name, bytes);
    }
    // Reads the intermediate log back through read_zlog1, so the expectations are on fields and
    // don't depend on how the text is laid out.
    std::vector<Contact> contacts() { return read_zlog1(tmp / "zlog_1.txt"); }
    // The trace is written in CP932; it is converted so that it can be compared with the UTF-8
    // literals of this source.
    std::string trace() { return cp932_to_utf8(read_file(tmp / "trace.txt")); }
};

// A contact with a valid date and a two-digit exchange. The other fields keep the fixture's
// defaults, so a test changes just what it is about.
ZloQsoFields qso(const std::string& call) {
    ZloQsoFields f;
    f.call = call;
    f.rcvd = "25";
    return f;
}

// Seconds are rounded first and then cut off, not rounded to the minute: 00:05:30 stays 00:05,
// while 12:34:59.6 becomes 12:35:00. For a negative value the whole part gives the day and the
// size of the fraction the time: -1.25 is one day before 1899/12/30, at 0.25 of a day, 06:00.
TEST(ZloDates, OleDatesGiveTheDateAndTheTimeRoundedToTheSecond) {
    struct Case {
        double when;
        const char* date;
        const char* time;
    } cases[] = {
        {ole_date(2020, 11, 28, 0, 5, 30), "2020/11/28", "00:05"},
        {ole_date(2020, 11, 28, 23, 59, 59.4), "2020/11/28", "23:59"},
        {ole_date(2020, 11, 28, 12, 34, 59.6), "2020/11/28", "12:35"},
        {ole_date(2020, 12, 31, 23, 59, 59.7), "2021/01/01", "00:00"},  // rolls into the next day
        {ole_date(2024, 2, 29, 6, 7), "2024/02/29", "06:07"},
        {0.0, "1899/12/30", "00:00"},
        {-1.25, "1899/12/29", "06:00"},  // before the epoch the fraction is the time of day
        {ole_date(9999, 12, 31, 23, 59), "9999/12/31", "23:59"},
        {ole_date(100, 1, 1), "0100/01/01", "00:00"},
    };
    for (const auto& c : cases) {
        auto t = ole_date_text(c.when);
        // The result is optional, so the test must stop before it dereferences a date that was
        // refused.
        ASSERT_TRUE(t) << c.date;
        EXPECT_EQ(t->date, c.date);
        EXPECT_EQ(t->time, c.time) << c.date;
    }
    // Years run from 100 to 9999. The last moment of 9999 is refused because 59.8 seconds round up
    // into the year 10000, so the range has to be checked after rounding. NaN, infinity and huge
    // values must be refused before any conversion to an integer.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       ole_date(99, 12, 31), ole_date(9999, 12, 31, 23, 59, 59.8), 1e300, -1e300})
        EXPECT_FALSE(ole_date_text(bad)) << bad;
}

// A text is limited by its length byte, by its area in the record and, for some fields, by a
// shorter read width. The smallest of these wins: sent has 12 bytes stored with length 12, but 9
// are returned.
TEST(ZloRecords, FieldsAreCutToTheirLengthByteAndTheReadWidth) {
    ZloQsoFields f;
    f.call = "JA1ABC/1XYZW";  // 12 bytes, the whole area
    f.call_len = 40;          // a length beyond the area is never followed
    f.sent = "1234567890AB";  // only the first 9 bytes are read
    f.rcvd = "25 EXTRA";
    f.rcvd_len = 2;
    f.op = "OP1";
    f.memo = SJ("漢字メモ");  // 8 bytes
    f.memo_len = 5;          // the third character would cross the 5th byte: left out
    f.mult1 = "0123456789012345678901234567890123";  // longer than its 30-byte area
    f.rst_sent = 0x8000;
    f.rst_rcvd = 0xFFFF;
    f.points = 255;
    ZloQso q;
    const std::string rec = zlo_qso(f);
    // The parser works on raw unsigned bytes and is given no length, so the record must be a full
    // 256 bytes.
    parse_zlo_qso(reinterpret_cast<const unsigned char*>(rec.data()), q);
    EXPECT_EQ(q.call, "JA1ABC/1XYZW");
    EXPECT_EQ(q.sent, "123456789");
    EXPECT_EQ(q.rcvd, "25");
    EXPECT_EQ(q.memo, SJ("漢字"));
    // The length byte says 34, but the area ends after 30 bytes; what follows belongs to the next
    // field.
    EXPECT_EQ(q.mult1, "012345678901234567890123456789");
    EXPECT_EQ(q.rst_sent, 32768u);
    EXPECT_EQ(q.rst_rcvd, 65535u);
    // The byte is read as unsigned; as a signed one it would come out as -1.
    EXPECT_EQ(q.points, 255);
}

// The index is the code stored in the record, so the order of these names is part of the file
// format. nullptr for an unknown code lets the reader tell it from a real entry.
TEST(ZloRecords, CodeTablesNameEveryModeAndBandAndNothingElse) {
    const char* modes[] = {"CW", "SSB", "FM", "AM", "RTY", "Other"};
    const char* bands[] = {"1.9", "3.5", "7", "10", "14", "18", "21", "24",
                           "28", "50", "144", "430", "1200", "2400", "5600", "10G"};
    for (int i = 0; i < 6; ++i) EXPECT_STREQ(zlo_mode_text(i), modes[i]);
    for (int i = 0; i < 16; ++i) EXPECT_STREQ(zlo_band_text(i), bands[i]);
    EXPECT_EQ(zlo_mode_text(6), nullptr);
    EXPECT_EQ(zlo_mode_text(255), nullptr);
    EXPECT_EQ(zlo_band_text(16), nullptr);
    EXPECT_EQ(zlo_band_text(-1), nullptr);
}

// Both words have their top bit set. Read as signed 16-bit numbers they would come out as -32768
// and -25536. The sent report ends up in qso_his and the received one in qso_my.
TEST(ZloReader, RstWordsOfHalfTheRangeOrMoreAreValues) {
    Fixture f;
    auto a = qso("JA1ABC");
    a.rst_sent = 32768;
    a.rst_rcvd = 40000;
    f.log(zlo_file(zlo_header("CQWW DX Contest"), {a}));
    read_zlo(f.st);
    auto c = f.contacts();
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c[0].qso_his, "32768");
    EXPECT_EQ(c[0].qso_my, "40000");
}

// The valid contact comes first on purpose: if the reader kept its last mode or band, W1AW would
// show SSB and 14. The frequency is empty as well, because without one in the memo it is taken
// from the band.
TEST(ZloReader, AModeOrBandOutsideItsTableIsEmptyAndTracedNeverTheContactBefore) {
    Fixture f;
    auto a = qso("JA1ABC");
    a.mode = 1;
    a.band = 4;
    auto b = qso("W1AW");
    b.mode = 9;
    b.band = 16;
    f.log(zlo_file(zlo_header("CQWW DX Contest"), {a, b}));
    read_zlo(f.st);
    auto c = f.contacts();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_EQ(c[0].qso_mode, "SSB");
    EXPECT_EQ(c[0].qso_band, "14");
    EXPECT_EQ(c[0].qso_freq, "14");
    EXPECT_EQ(c[1].qso_mode, "");
    EXPECT_EQ(c[1].qso_band, "");
    EXPECT_EQ(c[1].qso_freq, "");
    const std::string trace = f.trace();
    // W1AW is the second contact and therefore record 3.
    EXPECT_NE(trace.find("ZLO レコード 3 ：\u3000バンド番号 16 は表にありません。"), std::string::npos);
    EXPECT_NE(trace.find("ZLO レコード 3 ：\u3000モード番号 9 は表にありません。"), std::string::npos);
}

TEST(ZloReader, APartialLastRecordIsIgnoredAndReportedWhateverItsLength) {
    // The lengths lie at both ends of a record and on both sides of its half, so a record count
    // that rounds instead of dropping the remainder would fail for some of them.
    for (size_t tail : {1u, 128u, 129u, 255u}) {
        Fixture f;
        f.log(zlo_file(zlo_header("CQWW DX Contest"), {qso("JA1ABC"), qso("W1AW")},
                       zlo_qso(qso("K1ZZ")).substr(0, tail)));
        // records counts the whole records including the header, 3 here, while written counts the
        // contacts, 2.
        auto r = read_zlo(f.st);
        EXPECT_EQ(r.written, 2) << tail;
        EXPECT_EQ(r.records, 3) << tail;
        EXPECT_EQ(f.contacts().size(), 2u) << tail;
        ASSERT_EQ(r.warnings.size(), 1u) << tail;
        EXPECT_NE(r.warnings[0].find(std::to_string(tail) + " バイト"), std::string::npos) << r.warnings[0];
        EXPECT_NE(f.trace().find(r.warnings[0]), std::string::npos);
        // The count shown at open follows the same rule.
        EXPECT_EQ(zlo_contact_count(f.st.input.in_name), 2) << tail;
        // The count is right-aligned to four places in the label, so 2 is preceded by three
        // blanks.
        auto shown = Disp_in_name(f.st);
        EXPECT_EQ(f.st.input.in_rec_count, 2) << tail;
        EXPECT_EQ(shown.count_label, "   2\u3000件");
    }
}

// A header alone is a valid log with no contacts and no warning. Anything shorter is refused by
// both readers, whereas zlo_contact_count returns 0 for it instead of throwing.
TEST(ZloReader, CountsAndFilesOfOnlyAHeaderOrLessThanAHeader) {
    Fixture f;
    f.log(zlo_header("CQWW DX Contest"));
    auto r = read_zlo(f.st);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(r.records, 1);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), "");
    EXPECT_EQ(zlo_contact_count(f.st.input.in_name), 0);

    // Less than a whole header is no zLog binary log; an earlier zlog_1.txt stays untouched.
    write_file(f.tmp / "zlog_1.txt", "earlier");
    // 100 zero bytes, less than the 256 of a header. The error has to come before the output file
    // is opened, otherwise the earlier zlog_1.txt would be lost.
    f.log(std::string(100, '\0'));
    EXPECT_THROW(read_zlo(f.st), InputError);
    EXPECT_THROW(read_zlo_head(f.st), InputError);
    EXPECT_EQ(zlo_contact_count(f.st.input.in_name), 0);
    f.log("");
    EXPECT_EQ(zlo_contact_count(f.st.input.in_name), 0);
    EXPECT_EQ(read_file(f.tmp / "zlog_1.txt"), "earlier");
    f.st.input.in_name = f.tmp / "missing.zlo";
    EXPECT_THROW(read_zlo(f.st), InputError);
}

// The first contact is good, so the failure comes after the reading has begun. No zlog_1.txt may
// remain, or a later step could take a part of the log for the whole.
TEST(ZloReader, ARecordWithoutAValidDateStopsTheReadingAndLeavesNoIntermediateLog) {
    Fixture f;
    auto bad = qso("W1AW");
    bad.when = std::numeric_limits<double>::quiet_NaN();
    f.log(zlo_file(zlo_header("CQWW DX Contest"), {qso("JA1ABC"), bad}));
    try {
        read_zlo(f.st);
        FAIL() << "no error";
    } catch (const InputError& e) {
        // The error gives the record number as its line: header 1, JA1ABC 2, the bad contact 3.
        EXPECT_EQ(e.line(), 3);
    }
    EXPECT_FALSE(std::filesystem::exists(f.tmp / "zlog_1.txt"));
}

// Two limits apply in turn: 9 bytes are read, then the text ends at the first blank.
// "123456789012" is cut by the first, "12345678 9" by the second, and " 25" starts with a blank
// and so gives nothing.
TEST(ZloReader, ReceivedNumberUpToItsFirstBlank) {
    struct Case {
        const char* rcvd;
        const char* expected;
    } cases[] = {
        {"25", "25"}, {"0013 EU", "0013"}, {" 25", ""}, {"123456789012", "123456789"}, {"12345678 9", "12345678"},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto a = qso("JA1ABC");
        a.rcvd = c.rcvd;
        f.log(zlo_file(zlo_header("CQWW DX Contest"), {a}));
        read_zlo(f.st);
        EXPECT_EQ(f.contacts().at(0).qso_rcvd, c.expected) << c.rcvd;
    }
}

// Check02 = "1" or a placed OP item keeps the operator; without either, both contacts are written
// with an empty one. A filter also drops contacts: "JH1XYZ" does not match "jh1xyz", so one of the
// two is left.
TEST(ZloReader, OperatorIsKeptOnlyWhenFilteredOrPlacedAndTheFilterIsExact) {
    struct Case {
        const char* check02;
        const char* filter;
        int op_item;
        std::vector<std::string> ops;  // the operators written, in order
    } cases[] = {
        {"0", "", 0, {"", ""}},
        {"0", "", 1, {"JH1XYZ", "jh1xyz"}},
        {"1", "", 0, {"JH1XYZ", "jh1xyz"}},
        {"1", "JH1XYZ", 0, {"JH1XYZ"}},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto a = qso("JA1ABC");
        // The explicit length 11 keeps the NUL and the text behind it in the string, and the
        // length byte covers them too. The reader has to stop at the NUL by itself.
        a.op = std::string("JH1XYZ\0junk", 11);  // the operator ends at its NUL
        auto b = qso("W1AW");
        b.op = "jh1xyz";
        f.log(zlo_file(zlo_header("CQWW DX Contest"), {a, b}));
        f.st.settings.Check02 = c.check02;
        f.st.reader.op_name_filter = c.filter;
        if (c.op_item) f.st.rmks.rows[0][0] = "OP";
        RmksStoredLists lists;
        // Has to run after the row is filled and before read_zlo, so that the reader sees the item
        // as placed. The lists it fills are not needed here.
        f.st.rmks.compact(1, lists);
        auto r = read_zlo(f.st);
        std::vector<std::string> ops;
        for (const auto& x : f.contacts()) ops.push_back(x.qso_op);
        EXPECT_EQ(ops, c.ops) << c.check02 << c.filter << c.op_item;
        EXPECT_EQ(r.written, static_cast<long>(c.ops.size()));
        // The counter in the shared state has to agree with the contacts written, not with those
        // read: with the filter it is 1 although the log holds 2.
        EXPECT_EQ(f.st.counters.zlog1_rec_count, static_cast<long>(c.ops.size()));
    }
}

// With Check17 = "1" a number in the parentheses is taken as the frequency, 7010 becoming 7.010,
// and one blank replaces the parentheses, hence the two blanks after QRP. A 0 leaves the band's 14
// in place. With a placed memo item and no frequency taken, the parentheses are removed without a
// blank. An opening "(" that yields no number at all leaves the frequency empty instead of using
// the band.
TEST(ZloReader, FrequencyAndMemoFromTheMemoParentheses) {
    struct Case {
        const char* memo;
        const char* check17;
        bool memo_item;
        const char* memo_out;
        const char* freq;
    } cases[] = {
        {"QRP (7010)", "1", false, "QRP  ", "7.010"},
        {"QRP (14025)", "1", true, "QRP  ", "14.025"},
        {"QRP (0)", "1", false, "QRP (0)", "14"},
        {"QRP (0)", "1", true, "QRP ", "14"},
        {"QRP (7010)", "0", true, "QRP ", "14"},
        {"QRP (7010)", "0", false, "QRP (7010)", "14"},
        {"(QSY) x", "1", false, "  x", ""},     // no frequency in the parentheses: none
        {"a)b(7010", "1", true, "a)b(7010", ""},  // no ")" after the "("
        {"QRP", "1", true, "QRP", "14"},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto before = qso("JA1ABC");
        before.band = 4;
        before.memo = "(21025)";  // a frequency that must not carry over
        auto a = qso("W1AW");
        a.band = 4;
        a.memo = c.memo;
        f.log(zlo_file(zlo_header("CQWW DX Contest"), {before, a}));
        f.st.settings.Check17 = c.check17;
        // Placing the item changes what happens to the parentheses, so the same memo appears in
        // the table with and without it.
        if (c.memo_item) f.st.rmks.rows[0][0] = "memo=";
        RmksStoredLists lists;
        f.st.rmks.compact(1, lists);
        read_zlo(f.st);
        // The second contact is the one under test; the first is there to leave a frequency
        // behind.
        const Contact got = f.contacts().at(1);
        EXPECT_EQ(got.qso_memo, c.memo_out) << c.memo << c.check17 << c.memo_item;
        EXPECT_EQ(got.qso_freq, c.freq) << c.memo << c.check17 << c.memo_item;
    }
}

// The two contacts lie two minutes apart across New Year. The year already in the settings is
// overwritten, and the later contact in the file decides.
TEST(ZloReader, TheContestYearIsTheLastContactsYear) {
    Fixture f;
    auto a = qso("JA1ABC");
    a.when = ole_date(2020, 12, 31, 23, 59);
    auto b = qso("W1AW");
    b.when = ole_date(2021, 1, 1, 0, 1);
    f.log(zlo_file(zlo_header("CQWW DX Contest"), {a, b}));
    f.st.settings.YYYY = "1999";
    read_zlo(f.st);
    EXPECT_EQ(f.st.settings.YYYY, "2021");
    f.log(zlo_header("CQWW DX Contest"));
    read_zlo(f.st);
    EXPECT_EQ(f.st.settings.YYYY, "2021");  // a log without contacts leaves it
}

// A name containing "CQWW160" is replaced as a whole by "CQWW160 Contest". Other names are kept up
// to their length byte: 12 cuts "IOTA Contest" off before the NUL and the old text behind it. A
// name of 60 characters fills the area completely.
TEST(ZloHeader, ContestNameFromTheHeader) {
    struct Case {
        std::string name;
        std::optional<int> len;
        std::string expected;
    } cases[] = {
        {"CQWW DX Contest", std::nullopt, "CQWW DX Contest"},
        {std::string("IOTA Contest\0old", 16), 12, "IOTA Contest"},
        {"JA CQWW160 test", std::nullopt, "CQWW160 Contest"},
        {"cqww160", std::nullopt, "cqww160"},  // the test is case-sensitive
        {std::string(60, 'X'), std::nullopt, std::string(60, 'X')},
        {SJ("REFコンテスト(DX)"), std::nullopt, SJ("REFコンテスト(DX)")},
    };
    for (const auto& c : cases) {
        Fixture f;
        f.log(zlo_file(zlo_header(c.name, c.len), {qso("JA1ABC")}));
        auto r = read_zlo_head(f.st);
        EXPECT_FALSE(r.no_input);
        EXPECT_EQ(f.st.input.cont_name_h, c.expected);
        // The state keeps the name in CP932 as read from the file, while the status line gets it
        // in UTF-8.
        EXPECT_EQ(f.ui.status_caption, cp932_to_utf8(c.expected));
        EXPECT_EQ(f.ui.status_colour, 2);
        EXPECT_TRUE(f.ui.boxes.empty());
    }
}

// in_name is still empty here. That is an ordinary result with a prompt for the label, not an
// InputError as for a file that can't be read.
TEST(ZloHeader, NoInputChosenReadsNothing) {
    Fixture f;
    auto r = read_zlo_head(f.st);
    EXPECT_TRUE(r.no_input);
    EXPECT_EQ(r.lblIn_name, "入力ﾌｧｲﾙをﾒﾆｭｰより指定して下さい。");
}

// The name's characters are present but its length byte is 0, which is what raises the box. After
// Retry the characters are used all the same, and the zone flag and label follow from them.
TEST(ZloHeader, LengthByteZeroWarnsRetryKeepsTheLogAndSilencesLaterWarnings) {
    Fixture f;
    f.log(zlo_file(zlo_header("CQWW DX Contest", 0), {qso("JA1ABC")}));
    // One answer is queued for one box; the second call at the end has to get by without any.
    f.ui.answer(vbRetry);
    auto r = read_zlo_head(f.st);
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    const ShownBox& box = f.ui.boxes[0];
    EXPECT_EQ(box.title, "　　DAT ﾌｧｲﾙ よりcode、QTHの取得は不可能！");
    EXPECT_EQ(box.buttons, vbRetryCancel);
    EXPECT_EQ(box.icon, vbCritical);
    const std::string path = f.st.input.in_name.string();
    EXPECT_EQ(box.text,
              "ＴＸＴ形式のファイルを zListw に読み込みしてから\r\n\r\n"
              "ZLO に変換した ファイルでは コンテスト名の取得が出来ません。\r\n\r\n"
              "ｚＬｏｇ for Windows にて直接作成したファイル、 \r\n\r\n"
              "または　zLog for windows にて　[ " + path + " ]\r\n\r\n"
              "起動画面の　[ User Defined Contest ]  [ Select ]  にて\r\n\r\n"
              "コンテストに対応した CFG ファイルを指定した後、\r\n\r\n"
              "* ．ZLO を作成し直して下さい。\r\n\r\n\r\n"
              "［ 再 試 行 ］　再度入力ファイルの指定を行います。\r\n\r\n"
              "［キャンセル］　プログラムを終了します。 ");
    EXPECT_EQ(f.st.input.no_name_skip_flag, 1);
    // The characters are still the contest name, and the exchange items follow from it.
    EXPECT_EQ(f.st.input.cont_name_h, "CQWW DX Contest");
    EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 1);
    EXPECT_EQ(r.labels.lblCon_No, "RST + CQ zone");
    EXPECT_EQ(f.ui.status_caption, "　ｺﾝﾃｽﾄ名　取得不可能");
    EXPECT_EQ(f.ui.status_colour, 12);

    // no_name_skip_flag is now 1 in the shared state, so the same log passes without a question.
    read_zlo_head(f.st);  // no second box
    EXPECT_EQ(f.ui.boxes.size(), 1u);
}

// Cancel leaves read_zlo_head by an exception, so nothing after the box runs. The name is empty as
// well as its length byte.
TEST(ZloHeader, CancelOnTheWarningEndsTheProgram) {
    Fixture f;
    f.log(zlo_file(zlo_header("", 0), {}));
    f.ui.answer(vbCancel);
    EXPECT_THROW(read_zlo_head(f.st), ProgramEnded);
    EXPECT_TRUE(f.ui.ended);
}

// Opening the log also runs the call scan. JA1ABC/P gives the portable count and JA1ABCDEF the
// long one; the third contact still has its call within the 200 bytes kept, but must not be
// counted.
TEST(ZloHeader, ThePartialRecordIsReportedAtOpenAndTheCallScanRunsOverWholeRecords) {
    Fixture f;
    f.log(zlo_file(zlo_header("CQWW DX Contest"), {qso("JA1ABC/P"), qso("JA1ABCDEF")},
                   zlo_qso(qso("W1AW/JA1ABCDEFG")).substr(0, 200)));
    f.st.settings.Rmks1_cfg = "MNG,$DX,,,,,,,,,,,";
    f.st.settings.Rmks2_cfg = " Calls ,$DX,,,,,,,,,,,";
    auto r = read_zlo_head(f.st);
    ASSERT_EQ(r.warnings.size(), 1u);
    EXPECT_EQ(f.st.rcvd.rcvd_port_count, 1);
    EXPECT_EQ(f.st.rcvd.rcvd_long_call_count, 1);
    // Placed items are added up over both lists, so $DX in each gives 2. " Calls " is recognised
    // in spite of the blanks around it.
    EXPECT_EQ(f.st.rcvd.rcvd_has_dx_item, 2);
    EXPECT_EQ(f.st.rcvd.rcvd_has_calls_item, 1);
    EXPECT_TRUE(r.labels.clear_lblDX);
}

}  // namespace
