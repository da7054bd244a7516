/*
 * Checks the line sorter at three levels. parse_sort_options reads key ranges and the direction
 * from a text, ksort sorts one file into another by them and reports through a return value and a
 * message, and sort_ does the same with a trace and throws on failure. The files are small and
 * written by each test into its own temporary folder, and the results are compared byte for byte.
 */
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

struct SortCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must not repeat within the table.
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
    ASSERT_EQ(ksort(c.options, tmp / "in.txt", tmp / "out.txt", msg), 0) << msg;
    EXPECT_EQ(read_file(tmp / "out.txt"), c.expected);
}

// A key is (start:length) in bytes, counted from 1: /k(2:2) reads 30, 10 and 20 from x30, y10 and
// z20. Lines with equal keys keep their input order, also under /r, where b1 b2 still come before
// a1 a2. A later key decides when the earlier ones are equal. Bytes compare as unsigned, so 0x82
// comes after z, 0x7A. The strings with a NUL are given their length of 8, as they would otherwise
// end at the NUL.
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

TEST(SortOptions, KeysAndOrderWithAnyBlanksBetween) {
    SortOptions opt;
    std::string err;
    ASSERT_TRUE(parse_sort_options("/k(1:10) /r", opt, err)) << err;
    EXPECT_TRUE(opt.descending);
    ASSERT_EQ(opt.keys.size(), 1u);
    EXPECT_EQ(opt.keys[0].start, 1u);
    EXPECT_EQ(opt.keys[0].length, 10u);
    // The same opt is used again, so parsing has to clear it first: otherwise /r would still be on
    // and there would be three keys. A capital K and a tab between options are accepted.
    ASSERT_TRUE(parse_sort_options("  /K(2:37)\t/k(40:3)  ", opt, err)) << err;
    EXPECT_FALSE(opt.descending);
    ASSERT_EQ(opt.keys.size(), 2u);
    EXPECT_EQ(opt.keys[1].start, 40u);
}

TEST(SortOptions, RefusesWhatAreNotKeyOptions) {
    SortOptions opt;
    std::string err;
    // At least one key is needed, and start and length must both be 1 or more. Text after the
    // options is refused as well, quoted paths included, since the paths are passed separately.
    for (const char* bad : {"", "/r", "/k(0:10)", "/k(1:0)", "/k(1:10", "/x", "/k(1:1) 'a'", "/k(a:1)",
                            "/k(1:1) /rr", "/k(1:1)  '/tmp/a'  '/tmp/b'"})
        EXPECT_FALSE(parse_sort_options(bad, opt, err)) << bad;
}

// Paths stand apart from the options: quotes, blanks, slashes and Japanese in either path
// reach the files as they are.
TEST(SortCall, PathsWithQuotesBlanksAndJapaneseInBothPlaces) {
    // The last case has folder names that look like options and closing quotes. They would change
    // the sort if the paths were ever joined to the option text and parsed again.
    struct Case {
        const char *in_dir, *out_dir;
    } cases[] = {
        {"O'B w", "O'B w"},
        {"plain", "it's a 'quoted' name"},
        {"ハム〜ホーム", "ログ 出力"},
        {"a '  b' /k(9:9) 'c", "ハム'ホーム /r"},
    };
    for (const auto& c : cases) {
        TempDir tmp;
        const std::filesystem::path in = tmp / c.in_dir / "Sort-in.csv";
        const std::filesystem::path out = tmp / c.out_dir / "Sort-out.csv";
        write_file(in, "\"2\"\r\n\"3\"\r\n\"1\"\r\n");
        // sort_ does not create the output folder; a missing one is a WriteError.
        std::filesystem::create_directories(out.parent_path());
        TraceLog trace;
        sort_(trace, "/k(1:8)", in, out);
        EXPECT_EQ(read_file(out), "\"1\"\r\n\"2\"\r\n\"3\"\r\n") << c.in_dir << " -> " << c.out_dir;
    }
}

TEST(SortCall, TheCommandLineTextNamesBothPathsForTheTrace) {
    // A quote inside a path is left as it is, so this text is for reading and cannot be split back
    // into its parts.
    EXPECT_EQ(sort_command_text("/k(1:10) /r", "/w/O'B w/cty_dat1.txt", "/w/O'B w/cty_dat3.txt"),
              "/k(1:10) /r  '/w/O'B w/cty_dat1.txt'  '/w/O'B w/cty_dat3.txt'");
}

TEST(SortCall, AFailureIsAnErrorAndLeavesNoStaleOutput) {
    TempDir tmp;
    test::ScriptedUi ui;
    AppState st(ui);
    write_file(tmp / "out.txt", "stale\r\n");
    EXPECT_THROW(sort_(st.trace, "/k(1:8)", tmp / "missing.csv", tmp / "out.txt"), AppFault);
    // The output from an earlier run stays untouched when the sort fails, so the exception is the
    // one sign that the file does not belong to this run.
    EXPECT_EQ(read_file(tmp / "out.txt"), "stale\r\n");
    write_file(tmp / "in.csv", "b\r\n");
    // The input exists this time; it is the quoted text after the key that makes the options
    // invalid.
    EXPECT_THROW(sort_(st.trace, "/k(1:8) 'x'", tmp / "in.csv", tmp / "out.txt"), AppFault);
    EXPECT_EQ(read_file(tmp / "out.txt"), "stale\r\n");

    EXPECT_THROW(sort_(st.trace, "/k(1:8)", tmp / "in.csv", tmp / "no-such-dir" / "o.csv"), WriteError);
}

TEST(SortCall, ReplacesTheOutputWhole) {
    TempDir tmp;
    test::ScriptedUi ui;
    AppState st(ui);
    write_file(tmp / "Sort-in.csv", "\"2\"\r\n\"1\"\r\n");
    // Longer than the new content, so writing over the old file without cutting it would leave a
    // tail behind.
    write_file(tmp / "Sort-out.csv", "old old old old old\r\n");
    sort_(st.trace, "/k(1:8)", tmp / "Sort-in.csv", tmp / "Sort-out.csv");
    EXPECT_EQ(read_file(tmp / "Sort-out.csv"), "\"1\"\r\n\"2\"\r\n");
    // No temporary file may stay in the folder after a successful run.
    EXPECT_TRUE(test::temporary_files_in(tmp.path()).empty());
}

}  // namespace
