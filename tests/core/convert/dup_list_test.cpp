// The duplicate-check list: band pages in band order, groups by the last character of the
// base call, six calls to a line, and the bands that are not listed.
#include "core/pipeline/dup_list.h"

#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

namespace wavecart {
namespace {

TEST(DupList, BandsGroupsAndLinesAsWrittenByHand) {
    // Written out of order on purpose: the list sorts by band, group and call.
    const std::vector<DupEntry> entries = {
        {"JA1FFK", "JA1FFK", "14"},  {"JA1XYZ", "JA1XYZ", "1.9"}, {"JA1ZZZ", "JA1ZZZ", "50"},
        {"JA2ABC", "JA2ABC", "7.025"}, {"JA1EEK", "JA1EEK", "14"}, {"JA1AAA", "JA1AAA", "1.9"},
        {"JA1DDK", "JA1DDK", "14"},  {"JA1BAK", "JA1BAK", "144"}, {"JA1ABC", "JA1ABC", "7"},
        {"JA1CCK", "JA1CCK", "14"},  {"JA2BBA", "JA2BBA", "1.9"}, {"JA1BBK", "JA1BBK", "14"},
        {"JA1AAK", "JA1AAK", "14"},  {"JA9TEN", "JA9TEN", "10"},  {"JA9ABC", "JA9ABC", "7025"},
    };
    EXPECT_EQ(dup_list_text(entries), test::read_file(test::fixture("dup/bands.dup")));
}

TEST(DupList, SameCallTwiceStandsSideBySideAndCountsTwice) {
    const std::string text = dup_list_text({{"DL1ABC", "DL1ABC", "21"}, {"DL1ABC", "DL1ABC", "21"}});
    EXPECT_NE(text.find("[C] DL1ABC      DL1ABC      \r\n"), std::string::npos);
    EXPECT_NE(text.find("---  Stations: 2 ---"), std::string::npos);
}

TEST(DupList, NoListedBandLeavesNoFileAndRemovesTheOldOne) {
    test::TempDir dir;
    test::ScriptedUi ui;
    AppState st(ui);
    const auto list = dir.path() / "cq.dup";
    test::write_file(list, "old");
    auto dupe_chk = [&](const std::vector<DupEntry>& entries) {
        CommitGroup keep;
        const bool written = wpx_dupe_chk(st, entries, list, keep);
        keep.commit();
        return written;
    };
    EXPECT_FALSE(dupe_chk({{"JA1ZZZ", "JA1ZZZ", "50"}}));
    EXPECT_FALSE(std::filesystem::exists(list));
    EXPECT_TRUE(dupe_chk({{"JA1ZZZ", "JA1ZZZ", "28"}}));
    EXPECT_TRUE(std::filesystem::exists(list));
}

TEST(DupList, NameFollowsTheInputsBaseNameEvenWithADotInTheFolder) {
    EXPECT_EQ(dup_list_path("/logs/v1.2/test.all"), std::filesystem::path("/logs/v1.2/test.dup"));
}

}  // namespace
}  // namespace wavecart
