#include "core/run/app_state.h"
#include "core/frame/errors.h"
#include "core/platform/sort.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

struct SortCase {
    const char* name;
    const char* options;
    std::string input;
    std::string expected;
};

class SortTable : public testing::TestWithParam<SortCase> {};

TEST_P(SortTable, SortsLinesByTheKeyRange) {
    const auto& c = GetParam();
    TempDir tmp;
    write_file(tmp / "in.txt", c.input);
    std::string msg;
    std::string cmd = std::string(c.options) + "  " + quoted(tmp / "in.txt") + "  " + quoted(tmp / "out.txt");
    ASSERT_EQ(ksort(cmd, msg), 0) << msg;
    EXPECT_EQ(read_file(tmp / "out.txt"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortTable,
    testing::Values(
        SortCase{"ascending", "/k(1:3)", "ccc\r\naaa\r\nbbb\r\n", "aaa\r\nbbb\r\nccc\r\n"},
        SortCase{"stable", "/k(1:1)", "b2\r\na1\r\nb1\r\na2\r\n", "a1\r\na2\r\nb2\r\nb1\r\n"},
        SortCase{"descending_stable", "/k(1:1) /r", "a1\r\nb1\r\na2\r\nb2\r\n", "b1\r\nb2\r\na1\r\na2\r\n"},
        SortCase{"key_in_the_middle", "/k(2:2)", "x30\r\ny10\r\nz20\r\n", "y10\r\nz20\r\nx30\r\n"},
        // A short line sorts as if its missing bytes came first; bytes beyond the key are ignored.
        SortCase{"short_lines_first", "/k(1:4)", "abcd\r\nab\r\nabc\r\n\r\n", "\r\nab\r\nabc\r\nabcd\r\n"},
        SortCase{"nul_after_short", "/k(1:3)", std::string("a\0b\r\na\r\n", 8), std::string("a\r\na\0b\r\n", 8)},
        // Unsigned bytes: Shift-JIS lead bytes sort after ASCII.
        SortCase{"unsigned_bytes", "/k(1:2)", "\x82\xA0\r\nzz\r\n", "zz\r\n\x82\xA0\r\n"},
        // The line end is not part of the key, and the last line gets one.
        SortCase{"line_end_not_key", "/k(1:5)", "b\r\na", "a\r\nb\r\n"},
        SortCase{"lf_kept", "/k(1:1)", "b\na\n", "a\nb\n"},
        SortCase{"long_key", "/k(1:23)", "2020/11/28 09:05:33,B\r\n2020/11/28 08:59:00,A\r\n",
                 "2020/11/28 08:59:00,A\r\n2020/11/28 09:05:33,B\r\n"},
        SortCase{"key_past_prefix", "/k(1:12)", "AAAAAAAAAB\r\nAAAAAAAAAA\r\n", "AAAAAAAAAA\r\nAAAAAAAAAB\r\n"},
        SortCase{"second_key", "/k(1:1) /k(3:1)", "a,2\r\na,1\r\n", "a,1\r\na,2\r\n"},
        SortCase{"empty", "/k(1:1)", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SortCommandLine, TakesQuotedPathsWithBlanksAndTwoOrThreeBlanks) {
    SortCommand cmd;
    std::string err;
    ASSERT_TRUE(parse_sort_command("/k(1:10) /r   '/tmp/my dir/cty_dat1.txt'  '/tmp/my dir/cty_dat3.txt'", cmd, err)) << err;
    EXPECT_TRUE(cmd.descending);
    ASSERT_EQ(cmd.keys.size(), 1u);
    EXPECT_EQ(cmd.keys[0].start, 1u);
    EXPECT_EQ(cmd.keys[0].length, 10u);
    EXPECT_EQ(cmd.input, "/tmp/my dir/cty_dat1.txt");
    EXPECT_EQ(cmd.output, "/tmp/my dir/cty_dat3.txt");
}

TEST(SortCommandLine, RefusesWhatIsNotACommandLine) {
    SortCommand cmd;
    std::string err;
    for (const char* bad : {"", "/k(1:10)  'a'", "/k(0:10)  'a'  'b'", "/k(1:0)  'a'  'b'", "/k(1:10)  'a  'b'",
                            "/x  'a'  'b'", "'a'  'b'", "/k(1:1)  'a'  'b'  'c'", "/k(a:1)  'a'  'b'"})
        EXPECT_FALSE(parse_sort_command(bad, cmd, err)) << bad;
}

TEST(SortCall, AFailureIsAnErrorAndLeavesNoStaleOutput) {
    TempDir tmp;
    test::ScriptedUi ui;
    AppState st(ui);
    write_file(tmp / "out.txt", "stale\r\n");
    std::string cmd = "/k(1:8)  " + quoted(tmp / "missing.csv") + "  " + quoted(tmp / "out.txt");
    EXPECT_THROW(sort_(st.trace, cmd), AppFault);
    EXPECT_EQ(read_file(tmp / "out.txt"), "stale\r\n");

    std::string msg;
    write_file(tmp / "in.csv", "b\r\n");
    EXPECT_NE(ksort("/k(1:8)  " + quoted(tmp / "in.csv") + "  " + quoted(tmp / "no-such-dir" / "o.csv"), msg), 0);
}

TEST(SortCall, ReplacesTheOutputWhole) {
    TempDir tmp;
    test::ScriptedUi ui;
    AppState st(ui);
    write_file(tmp / "Sort-in.csv", "\"2\"\r\n\"1\"\r\n");
    write_file(tmp / "Sort-out.csv", "old old old old old\r\n");
    sort_(st.trace, "/k(1:8)  " + quoted(tmp / "Sort-in.csv") + "  " + quoted(tmp / "Sort-out.csv"));
    EXPECT_EQ(read_file(tmp / "Sort-out.csv"), "\"1\"\r\n\"2\"\r\n");
    EXPECT_FALSE(std::filesystem::exists(tmp / "Sort-out.csv.sorting"));
}

}  // namespace
