/*
 * Checks how the paths of a logbook's two files come from one configured path, and how their
 * presence on disk sets an error flag and some display values. The first test covers the path text
 * alone. The table test creates the files of each case in a fresh folder, passes the old flag in
 * and compares the whole returned state, so cases that keep the flag can be told from cases that
 * set it.
 */
#include "core/options/no_qsl_state.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

using namespace wavecart;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// Blanks around the path are dropped, and only the text after the last dot is replaced, so
// my.log.HDB keeps "my.log".
TEST(LogbookFiles, BaseCutAfterTheLastDot) {
    EXPECT_EQ(logbook_files_of("  /h/Hamlog.hdb ").hdb, "/h/Hamlog.hdb");
    EXPECT_EQ(logbook_files_of("/h/Hamlog.hdb").mst, "/h/Hamlog.mst");
    EXPECT_EQ(logbook_files_of("/h/my.log.HDB").mst, "/h/my.log.mst");
    EXPECT_EQ(logbook_files_of("/h/Hamlog").hdb, "hdb");  // no "." : the bare names
    EXPECT_EQ(logbook_files_of("").mst, "mst");
}

struct Op04Case {
    const char* name;
    bool hdb, mst;          // files present
    bool option04_off, option01;
    int flag_before;
    int flag_after;
    // An empty optional means that the call leaves this part of the display alone.
    std::optional<int> colour;
    std::optional<bool> visible;
    std::optional<std::string> lblH_r;
    bool wk_set;
};

class ChkErrOp04 : public testing::TestWithParam<Op04Case> {};

TEST_P(ChkErrOp04, FlagAndDisplay) {
    const Op04Case& c = GetParam();
    TempDir tmp;
    if (c.hdb) write_file(tmp / "Hamlog.hdb", "x");
    if (c.mst) write_file(tmp / "Hamlog.mst", "x");
    const std::string path = (tmp / "Hamlog.hdb").string();
    const Op04State s = chk_err_op04(path, c.option04_off, c.option01, c.flag_before);
    EXPECT_EQ(s.op04_err_flag, c.flag_after);
    EXPECT_EQ(s.option01_colour, c.colour);
    EXPECT_EQ(s.option01_visible, c.visible);
    EXPECT_EQ(s.lblH_r, c.lblH_r);
    EXPECT_EQ(s.op04_wk.has_value(), c.wk_set);
    if (c.wk_set) {
        EXPECT_EQ(*s.op04_wk, path);
    }
}

// Only a missing database raises the flag; a missing companion shows the same warning but keeps
// the flag at 0 or 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ChkErrOp04,
    testing::Values(
        Op04Case{"both_present", true, true, false, true, 1, 0, 0, true, "", false},
        Op04Case{"database_missing", false, true, false, true, 0, 1, 8, false, "なし", true},
        Op04Case{"companion_missing_keeps_flag", true, false, false, true, 0, 0, 8, false, "なし", true},
        Op04Case{"companion_missing_keeps_raised_flag", true, false, false, true, 1, 1, 8, false, "なし", true},
        Op04Case{"option01_not_selected", false, false, false, false, 1, 0, std::nullopt, std::nullopt,
                 std::nullopt, false},
        Op04Case{"no_qsl_off_hides_and_keeps_flag", false, false, true, true, 1, 1, std::nullopt, false,
                 std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
