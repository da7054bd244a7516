/*
 * Checks how a contest name and two rows of placed items turn into exchange flags, an item to
 * highlight and warning text. Each check sets the name and both rows in an AppState, runs
 * Check_Use_Item, then looks at two results: the values left in st.rcvd and the labels returned.
 * One test also merges a later result into an earlier one with then(), and the last covers the row
 * splitting by itself.
 */
#include "core/frame/codepage.h"
#include "core/input/exchange_items.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

struct Fixture {
    ScriptedUi ui;
    AppState st{ui};
    // Only the name and the two rows are replaced; the rest of st carries over, so repeated calls
    // on one fixture also show what a call clears. Rows are given as UTF-8 and stored as CP932.
    ExchangeLabels check(const std::string& contest, const std::string& row1, const std::string& row2) {
        st.input.cont_name_h = contest;
        st.settings.Rmks1_cfg = utf8_to_cp932(row1);
        st.settings.Rmks2_cfg = utf8_to_cp932(row2);
        return Check_Use_Item(st);
    }
};

TEST(CheckUseItem, EachContestGivesItsExchangeFlagsHighlightAndWarnings) {
    // Every exchange item placed, so each row's whole warning list shows.
    struct Case {
        const char* contest;
        const char* con_no;
        int iota, zone, state;
        const char* item;
        // The zone text depends on the contest: " zone 番号 , " for the IOTA contest, " zone , " for
        // the others that list it. MNG is placed too but is not warned about.
        const char* missing;
    } cases[] = {
        {"IOTA Contest", "RST + 001 + IOTA", 1, 0, 0, "IOTA", " zone 番号 ,  州名 , "},
        {"IARU HF World Championship", "RST + ITU zone", 0, 1, 0, "Zone", " IOTA 番号 ,  州名 , "},
        {"JIDX Contest (JA)", "RST + CQ zone", 0, 1, 0, "Zone", " IOTA 番号 ,  州名 , "},
        {"CQWW DX Contest", "RST + CQ zone", 0, 1, 0, "Zone", " IOTA 番号 ,  州名 , "},
        {"ARRL 10m Contest", "RST + State/Province", 0, 0, 1, "州名", " IOTA 番号 ,  zone , "},
        {"ARRL International DX Contest (DX)", "RST + State/Province", 0, 0, 1, "州名", " IOTA 番号 ,  zone , "},
        {"CQ WPX Contest", "RST + 001", 0, 0, 0, "", " IOTA 番号 ,  zone ,  州名 , "},
        {"WAEDC Contest", "RST + 001", 0, 0, 0, "", " IOTA 番号 ,  zone ,  州名 , "},
        {"All Asian DX Contest (Asia)", "RST + 年齢", 0, 0, 0, "", " IOTA 番号 ,  zone ,  州名 , "},
    };
    for (const auto& c : cases) {
        Fixture f;
        auto labels = f.check(c.contest, "MNG,Zone,IOTA,,,,,,,,,,", "州名,,,,,,,,,,,,");
        SCOPED_TRACE(c.contest);
        EXPECT_EQ(f.st.rcvd.rcvd_iota_flag, c.iota);
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, c.zone);
        EXPECT_EQ(f.st.rcvd.rcvd_state_flag, c.state);
        EXPECT_EQ(labels.lblCon_No, c.con_no);
        // The stored name is CP932 while highlight_item below is compared as UTF-8, which matters
        // for 州名.
        EXPECT_EQ(f.st.rcvd.exch_item_name, utf8_to_cp932(c.item));
        EXPECT_TRUE(labels.reset_rmks_colours);
        // Without an exchange item the highlight must be unset, not an empty name.
        if (*c.item) EXPECT_EQ(labels.highlight_item, c.item);
        else EXPECT_FALSE(labels.highlight_item);
        EXPECT_EQ(f.st.rcvd.rcvd_missing_items, c.missing);
        // The label checks below dereference both, so a missing one ends the test here.
        ASSERT_TRUE(labels.lblMsg1 && labels.lblMsg2);
        EXPECT_EQ(labels.lblMsg1->caption, " ｺﾝﾃｽﾄ・ﾅﾝﾊﾞｰ に下記は含まれません。");
        EXPECT_EQ(labels.lblMsg1->colour, 12);
        EXPECT_EQ(labels.lblMsg2->caption, c.missing);
        EXPECT_EQ(labels.lblMsg2->colour, 12);
    }
}

TEST(CheckUseItem, AnUnknownNameSetsNothingAndKeepsTheDescription) {
    // Matching is exact: lower case or one trailing space makes a known name unknown.
    for (const char* name : {"", "cqww dx contest", "CQWW DX Contest ", "Unknown Contest"}) {
        Fixture f;
        // Stale values from an earlier contest, which the call must clear.
        f.st.rcvd.rcvd_zone_flag = 1;
        f.st.rcvd.exch_item_name = "Zone";
        auto labels = f.check(name, "Zone,IOTA,,,,,,,,,,,", "州名,,,,,,,,,,,,");
        EXPECT_EQ(f.st.rcvd.rcvd_zone_flag, 0) << name;
        EXPECT_EQ(f.st.rcvd.rcvd_iota_flag, 0);
        EXPECT_EQ(f.st.rcvd.rcvd_state_flag, 0);
        EXPECT_EQ(f.st.rcvd.exch_item_name, "");
        // The description stays unset, whereas both warning labels are set to empty text.
        EXPECT_FALSE(labels.lblCon_No);
        EXPECT_TRUE(labels.reset_rmks_colours);
        EXPECT_FALSE(labels.highlight_item);
        EXPECT_EQ(labels.lblMsg1->caption, "");
        EXPECT_EQ(labels.lblMsg2->caption, "");
        EXPECT_EQ(f.st.rcvd.rcvd_missing_items, "");
    }
}

TEST(CheckUseItem, WarningsFollowTheItemsPlacedInEitherRow) {
    Fixture f;
    // Zone in row 1 and the state item in row 2: the list in table order.
    f.check("IOTA Contest", "Zone,,,,,,,,,,,,", "MNG,州名,,,,,,,,,,,");
    EXPECT_EQ(f.st.rcvd.rcvd_missing_items, " zone 番号 ,  州名 , ");

    // The contest's own item placed: no warning, and that item is highlighted.
    auto labels = f.check("CQWW DX Contest", "MNG,Zone,,,,,,,,,,,", ",,,,,,,,,,,,");
    // Also shows that the list is rebuilt, since the call before left two entries in it.
    EXPECT_EQ(f.st.rcvd.rcvd_missing_items, "");
    EXPECT_EQ(labels.lblMsg2->caption, "");
    EXPECT_EQ(labels.highlight_item, "Zone");
    labels = f.check("CQWW DX Contest", "MNG,Zone,,,,,,,,,,,", "IOTA,,,,,,,,,,,,");
    EXPECT_EQ(labels.lblMsg2->caption, " IOTA 番号 , ");

    // A later contest without an exchange item takes the highlight away.
    ExchangeLabels shown = labels;
    // The earlier labels highlight Zone; the merge must drop it although the new result names no
    // item to replace it.
    shown.then(f.check("CQ WPX Contest", "MNG,Zone,,,,,,,,,,,", ",,,,,,,,,,,,"));
    EXPECT_TRUE(shown.reset_rmks_colours);
    EXPECT_FALSE(shown.highlight_item);
    EXPECT_EQ(shown.lblCon_No, "RST + 001");
    // Zone is still in row 1 but no longer belongs to the contest's exchange, and IOTA has left
    // row 2.
    EXPECT_EQ(shown.lblMsg2->caption, " zone , ");
}

TEST(CheckUseItem, RowItemsAreTheTwelveTrimmedNames) {
    auto items = rmks_row_items(" MNG , $DX,Calls,,,,,,,,,,");
    ASSERT_EQ(items.size(), 12u);
    EXPECT_EQ(items[0], "MNG");
    EXPECT_EQ(items[1], "$DX");
    EXPECT_EQ(items[2], "Calls");
    EXPECT_EQ(items[11], "");
    // at() throws when out of range, so short and empty rows must still yield a first item.
    EXPECT_EQ(rmks_row_items("Zone").at(0), "Zone");
    EXPECT_EQ(rmks_row_items("").at(0), "");
}

}  // namespace
