// The calls of ALL, TXT, RTCL and zLog binary logs, as the manager retrieval window lists them.
#include "core/web/call_lists.h"

#include "core/frame/errors.h"
#include "core/frame/trace.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

namespace wavecart::test {
namespace {

using Calls = std::vector<std::string>;

// A call of nullopt means the line yields no contact at all. That result covers lines that are too
// short, lines whose call field is empty, and the kind None whatever the line holds.
struct LineCase {
    CallLogKind kind;
    std::string line;
    std::optional<std::string> call;
};

TEST(CallOfLine, RulesOfEachKind) {
    // Two RTCL rows show how the second field steers the choice. In the row with "2021/03/20
    // 12:34" that field holds a colon, so the time is already included and the call is field
    // three, JA1ABC. In the row with 2020/11/28 it holds none, so 09:07 takes field three and the
    // call is field four, W1AW. In the row ending ",,599" the colon picks field three, which is
    // empty, and an empty call counts as none.
    const LineCase cases[] = {
        // ALL: the third field; runs of blanks count as one.
        {CallLogKind::All, "2020/01/05 09:05 JA1ABC       599 13M", "JA1ABC"},
        {CallLogKind::All, "2020/01/05     09:05           JA1ABC", "JA1ABC"},
        // A leading blank gives an empty first field, which counts.
        {CallLogKind::All, " 2020/01/05 09:05 JA1ABC", "09:05"},
        {CallLogKind::All, std::string("2020/01/05") + std::string(3000, ' ') + "09:05 JA9ZZ", "JA9ZZ"},
        {CallLogKind::All, "2020/01/05 09:05", std::nullopt},
        {CallLogKind::All, "", std::nullopt},
        {CallLogKind::All, "2020/01/05 09:05  ", std::nullopt},
        // TXT: the fourth field from the month, whatever the blanks before the month.
        {CallLogKind::Txt, "  1  05 0905 JA1ABC     59913M", "JA1ABC"},
        {CallLogKind::Txt, " 11  28 0912 JA2XYZ/1    5913M", "JA2XYZ/1"},
        {CallLogKind::Txt, " 11  28 0930", std::nullopt},
        // RTCL: quotes removed; the third field when the second holds ":", else the fourth.
        {CallLogKind::Rtcl, R"("","2021/03/20 12:34","JA1ABC","599-001")", "JA1ABC"},
        {CallLogKind::Rtcl, R"("",2020/11/28,09:07,W1AW,599-002)", "W1AW"},
        {CallLogKind::Rtcl, R"("",2020/11/28,09:07,"K1ABC/P",599-002)", "K1ABC/P"},
        {CallLogKind::Rtcl, R"("",2020/11/28)", std::nullopt},
        {CallLogKind::Rtcl, R"("",2020/11/28 09:07,,599)", std::nullopt},
        {CallLogKind::Rtcl, R"(only-one-field)", std::nullopt},
        {CallLogKind::None, "2020/01/05 09:05 JA1ABC", std::nullopt},
    };
    // One row is over 3000 characters long, so the failure message shows just the first 60. substr
    // from position 0 is also valid on the empty line.
    for (const auto& c : cases) EXPECT_EQ(call_of_line(c.kind, c.line), c.call) << c.line.substr(0, 60);
}

// The input type has to match as a whole: "log" is RTCL, while "log_v4" and "log_v430", which
// begin the same way, give None. A test on the prefix alone would break this.
TEST(CallOfLine, KindsByInputType) {
    EXPECT_EQ(call_log_kind("all"), CallLogKind::All);
    EXPECT_EQ(call_log_kind("txt"), CallLogKind::Txt);
    EXPECT_EQ(call_log_kind("log"), CallLogKind::Rtcl);
    EXPECT_EQ(call_log_kind("zlo"), CallLogKind::Zlo);
    for (const char* other : {"log_v4", "log_v430", "cbr", "adi", "mdb", "lg8", ""})
        EXPECT_EQ(call_log_kind(other), CallLogKind::None) << other;
}

// The fixture logs hold short and empty lines among the contacts: they are skipped.
TEST(ReadLogCalls, FixtureTextLogs) {
    TraceLog trace;
    // The vectors are compared in file order and by exact case. The lower-case w1aw next to
    // upper-case calls shows that the reader returns calls as written, without folding them.
    EXPECT_EQ(read_log_calls(trace, fixture("getmng/contest.all"), CallLogKind::All),
              (Calls{"JA1ABC", "JA2XYZ/1", "w1aw"}));
    EXPECT_EQ(read_log_calls(trace, fixture("getmng/contest.txt"), CallLogKind::Txt),
              (Calls{"JA1ABC", "JA2XYZ/1", "W1AW"}));
    EXPECT_EQ(read_log_calls(trace, fixture("getmng/contest.log"), CallLogKind::Rtcl),
              (Calls{"JA1ABC", "W1AW", "DL1XX", "K1ABC/P"}));
}

TEST(ReadLogCalls, HeaderOnlyAndEmptyLogs) {
    TempDir dir;
    TraceLog trace;
    // The header must be skipped as a line of its own kind. Split at the blanks, its third field
    // is "Windows", which the rule for ALL would otherwise report as a call.
    write_file(dir / "h.all", "zLog for Windows Version 2.8\r\n");
    write_file(dir / "e.log", "");
    EXPECT_TRUE(read_log_calls(trace, dir / "h.all", CallLogKind::All).empty());
    EXPECT_TRUE(read_log_calls(trace, dir / "e.log", CallLogKind::Rtcl).empty());
    // Kind None gives an empty list even though the file does not exist, whereas a missing file of
    // kind All or Zlo throws InputError.
    EXPECT_TRUE(read_log_calls(trace, dir / "missing.zlo", CallLogKind::None).empty());
}

TEST(ReadLogCalls, ManyContactsAreNotCutAt16Bits) {
    TempDir dir;
    TraceLog trace;
    std::string text = "zLog for Windows Version 2.8\r\n";
    // 40000 contacts lie above 32767, the largest signed 16-bit number, so a counter of that width
    // would overflow before the end. The numbered calls let the last one be checked as well as the
    // count.
    for (int i = 0; i < 40000; ++i) text += "2020/01/05 09:05 JA" + std::to_string(i) + " 599\r\n";
    write_file(dir / "big.all", text);
    const Calls calls = read_log_calls(trace, dir / "big.all", CallLogKind::All);
    // ASSERT rather than EXPECT, because back() on an empty vector is undefined.
    ASSERT_EQ(calls.size(), 40000u);
    EXPECT_EQ(calls.back(), "JA39999");
}

TEST(ReadLogCalls, ZloCallFieldsByLengthByte) {
    TempDir dir;
    ZloQsoFields a;
    a.call = "JA1ABCDEFGHI";
    a.call_len = 5;  // the first 5 of the 12 characters
    ZloQsoFields b;
    b.call = "W1AW/7";
    ZloQsoFields empty;  // no call: skipped
    // The record without a call sits between the two good ones, so the test also shows that
    // reading goes on after a skipped record instead of ending there. The length byte cuts a to
    // JA1AB, while b, with call_len left alone, comes back with all its 6 characters.
    write_file(dir / "log.zlo", zlo_header("ALLJA1") + zlo_qso(a) + zlo_qso(empty) + zlo_qso(b));
    TraceLog trace;
    EXPECT_EQ(read_log_calls(trace, dir / "log.zlo", CallLogKind::Zlo), (Calls{"JA1AB", "W1AW/7"}));
}

TEST(ReadLogCalls, ZloPartialLastRecordIgnoredWithATraceLine) {
    TempDir dir;
    ZloQsoFields a;
    a.call = "JA1ABC";
    ZloQsoFields b;
    b.call = "JA2DEF";
    // The second record is cut to its first 100 bytes. Its call must not be reported, even if
    // those bytes happen to include it, since a contact counts only when its record is complete.
    write_file(dir / "log.zlo", zlo_header("ALLJA1") + zlo_qso(a) + zlo_qso(b).substr(0, 100));
    TraceLog trace;
    ASSERT_TRUE(trace.open(dir / "trace.txt"));
    EXPECT_EQ(read_log_calls(trace, dir / "log.zlo", CallLogKind::Zlo), (Calls{"JA1ABC"}));
    // Closed before the file is read back, so that the trace text has reached the disk. The line
    // must contain 100, the number of bytes left over.
    trace.close();
    EXPECT_NE(read_file(dir / "trace.txt").find("100"), std::string::npos);
}

TEST(ReadLogCalls, UnreadableFilesAreInputErrors) {
    TempDir dir;
    TraceLog trace;
    EXPECT_THROW(read_log_calls(trace, dir / "none.all", CallLogKind::All), InputError);
    EXPECT_THROW(read_log_calls(trace, dir / "none.zlo", CallLogKind::Zlo), InputError);
    // A file too short for the header is an error, unlike a partial record after a complete
    // header, which is dropped while the earlier contacts are kept.
    write_file(dir / "short.zlo", std::string(100, '\0'));  // not even a header record
    EXPECT_THROW(read_log_calls(trace, dir / "short.zlo", CallLogKind::Zlo), InputError);
}

}  // namespace
}  // namespace wavecart::test
