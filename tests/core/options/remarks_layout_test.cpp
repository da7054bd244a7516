/*
 * Exercises the layout of remark items on two rows, and its exchange with four comma-separated
 * lists: the item names of both rows and their widths. A list has twelve positions, each closed by
 * a comma. Displaying fills the rows from the lists, drops change the rows, and compaction writes
 * them back to the lists with the gaps closed. Methods count rows from 1 while the arrays count
 * from 0, so row 2 is rows[1]; positions count from 0 in both.
 */
#include "core/frame/codepage.h"
#include "core/options/remarks_layout.h"

#include <gtest/gtest.h>

using namespace wavecart;

namespace {

std::string sj(const char* utf8) { return utf8_to_cp932(utf8); }

// The width lists are left empty and the lists are local, so only the layout outlives the call.
// Tests that need widths set them by item name.
RemarksLayout shown(const char* row1, const char* row2) {
    RemarksLayout l;
    RmksStoredLists lists{sj(row1), sj(row2), "", ""};
    l.Disp_Rmks_cfg_bas(lists);
    return l;
}

// The result is dereferenced without a test, so the caption must be a known item. Use this only
// with captions the index contains.
int idx(const char* caption) { return *rmks_item_index(sj(caption)); }

TEST(RemarksLayout, DisplayPutsStoredListsOnTheRowsAndMarksUsedItems) {
    RemarksLayout l;
    RmksStoredLists lists{"MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,", sj("Rcvd,memo=,,州名,,,,,,,,,"),
                          "6,0,0,12,0,0,0,0,0,0,0,0,", " "};
    l.Disp_Rmks_cfg_bas(lists);
    // Widths belong to positions in the lists but are asked for by name: MNG is at position 0 and
    // gets 6, Zone is at position 3 and gets 12. A name that is not an item gives "0".
    EXPECT_EQ(lists.Rmks2_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");  // a blank width list becomes zeros
    EXPECT_EQ(l.rows[0][3], "Zone");
    EXPECT_EQ(l.rows[1][3], sj("州名"));
    EXPECT_EQ(l.get_rmks_item("MNG"), "6");
    EXPECT_EQ(l.get_rmks_item("Zone"), "12");
    EXPECT_EQ(l.get_rmks_item("nothing"), "0");
    for (const char* used : {"MNG", "$DX", "Rmks1", "Zone", "IOTA", "Rcvd", "memo=", "州名"})
        EXPECT_EQ(l.rmks_item_used[idx(used)], 1) << used;
    // "memo" and "OP %" sit close to other captions. With "memo=" on row 2, "memo" must stay
    // unused, so captions are compared whole and not by their beginning.
    for (const char* unused : {"Calls", "ｺﾝﾃｽﾄ", "memo", "OP", "OP %", "Rmks2"})
        EXPECT_EQ(l.rmks_item_used[idx(unused)], 0) << unused;
}

TEST(RemarksLayout, PlacedFlagsOfTheDefaultLayoutsAndRearrangedOnes) {
    struct Case {
        const char* row1;
        const char* row2;
        std::vector<const char*> placed;
    } cases[] = {
        {"ｺﾝﾃｽﾄ,,,,,,,,,,,,", "MNG,$DX,,,,,,,,,,,", {"ｺﾝﾃｽﾄ", "MNG", "$DX"}},
        {"MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,", "Rcvd,memo=,,,,,,,,,,,", {"MNG", "$DX", "Rmks1", "Zone", "IOTA", "Rcvd", "memo="}},
        {",,,,,,,,,,,OP %,", ",州名,,Calls,,,,,,,,,", {"OP %", "州名", "Calls"}},
        {",,,,,,,,,,,,", ",,,,,,,,,,,,", {}},
    };
    for (const auto& c : cases) {
        RemarksLayout l = shown(c.row1, c.row2);
        RmksStoredLists lists{sj(c.row1), sj(c.row2), "0,0,0,0,0,0,0,0,0,0,0,0,", "0,0,0,0,0,0,0,0,0,0,0,0,"};
        // Both rows are compacted before the flags are read, because the flags cover the two
        // together. In the third case "OP %" comes from the last position of row 1, and the other
        // two items from row 2.
        l.compact(1, lists);
        l.compact(2, lists);
        // Goes through the whole item table and not just the placed captions, so a flag set for an
        // item on neither row fails as well.
        for (int j = 0; j < kRmksItems; ++j) {
            bool expected = false;
            for (const char* p : c.placed) expected |= idx(p) == j;
            EXPECT_EQ(l.rmks_item_placed[j], expected ? 1 : 0) << c.row1 << " / " << c.row2 << " item " << j;
        }
    }
}

TEST(RemarksLayout, CompactionMovesItemsLeftAndRebuildsTheLists) {
    RemarksLayout l = shown(",MNG,,Zone,,,,,,,,,", ",,,,,,,,,,,,");
    // The width is tied to the item, not to its position: MNG moves from position 1 to 0, and its
    // 6 becomes the first width in the list.
    l.set_rmks_item("MNG", "6");
    RmksStoredLists lists = rmks_editor_defaults();
    l.compact(1, lists);
    EXPECT_EQ(lists.Rmks1_cfg, "MNG,Zone,,,,,,,,,,,");
    EXPECT_EQ(lists.Rmks1_cfg_len, "6,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(l.item_count[0], 2);
    EXPECT_EQ(l.items[0][0], "MNG");
    // The items array holds the name in capitals, while the stored list and the row keep "Zone" as
    // written. Code comparing against items has to fold case first.
    EXPECT_EQ(l.items[0][1], "ZONE");
    EXPECT_EQ(l.rows[0][0], "MNG");
    EXPECT_EQ(l.rows[0][3], "");
    l.compact(2, lists);
    EXPECT_EQ(lists.Rmks2_cfg, ",,,,,,,,,,,,");
    EXPECT_EQ(lists.Rmks2_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(l.item_count[1], 0);
}

TEST(RemarksLayout, ADropKeepsEachItemOnceAndOneMemberOfEachPair) {
    RemarksLayout l = shown("Zone,memo,OP,,,,,,,,,,", ",,,,,,,,,,,,");
    // Zone already stands at rows[0][0]. Dropping it at row 2, position 3 empties the old place,
    // so it never appears twice.
    l.drop(2, 3, "Zone", std::nullopt);  // from the palette
    EXPECT_EQ(l.rows[1][3], "Zone");
    EXPECT_EQ(l.rows[0][0], "");
    // "memo" and "memo=" exclude each other, as do "OP" and "OP %". Dropping one clears its
    // partner even from the other row, and the last drop shows that this works from row 2 to row 1
    // too.
    l.drop(2, 0, "memo=", std::nullopt);
    EXPECT_EQ(l.rows[0][1], "");
    l.drop(2, 1, "OP %", std::nullopt);
    EXPECT_EQ(l.rows[0][2], "");
    l.drop(1, 5, "OP", std::nullopt);
    EXPECT_EQ(l.rows[1][1], "");
    EXPECT_EQ(l.rows[0][5], "OP");
}

TEST(RemarksLayout, MovingAndDroppingOnItsOwnPlace) {
    RemarksLayout l = shown("MNG,IOTA,,,,,,,,,,,", ",,,,,,,,,,,,");
    // The pair is the place where the drag began, counted like the target: row from 1, position
    // from 0.
    l.drop(1, 1, "MNG", std::make_pair(1, 0));  // onto an occupied position: IOTA leaves
    EXPECT_EQ(l.rows[0][0], "");
    EXPECT_EQ(l.rows[0][1], "MNG");
    l.drop(1, 1, "MNG", std::make_pair(1, 1));  // onto its own position: removed
    EXPECT_EQ(l.rows[0][1], "");
}

// The item-use checks of both rows: the flags of either row, and the snapshot for the restore
// only where asked for.
TEST(RemarksLayout, ItemUseChecksFlagBothRowsAndRecordTheSnapshotWhenAsked) {
    RemarksLayout l = shown("MNG,IOTA,,,,,,,,,,,", ",,,Zone,,,,,,,,,");
    EXPECT_EQ(l.snapshots[0][0], "");  // the display records none
    // The rows are changed directly, so the flags set by the display are out of date until the
    // checks below run.
    l.rows[0][1].clear();
    l.rows[1][0] = "OP";
    l.use_name_check(1, true);
    // The check of row 2 must not lose what row 1 contributed: MNG stands only on row 1 and is
    // still expected as used afterwards.
    l.use_name_check(2, true);
    for (const char* used : {"MNG", "Zone", "OP"}) EXPECT_EQ(l.rmks_item_used[idx(used)], 1) << used;
    EXPECT_EQ(l.rmks_item_used[idx("IOTA")], 0);
    EXPECT_EQ(l.snapshots[0][0], "MNG");
    EXPECT_EQ(l.snapshots[0][1], "");
    EXPECT_EQ(l.snapshots[1][0], "OP");
    EXPECT_EQ(l.snapshots[1][3], "Zone");
}

TEST(RemarksLayout, RestoreBringsBackTheLastCheckedRows) {
    RemarksLayout l = shown(",,,,,,,,,,,,", ",,,,,,,,,,,,");
    l.drop(1, 2, "MNG", std::nullopt);
    // These checks record what redo returns to. The display takes no snapshot, so they have to
    // come after the drop and before the compaction moves MNG from position 2 to 0.
    l.use_name_check(1, true);  // the main window's checks after the drop
    l.use_name_check(2, true);
    RmksStoredLists lists = rmks_editor_defaults();
    l.compact(1, lists);
    EXPECT_EQ(l.rows[0][0], "MNG");
    l.redo();
    EXPECT_EQ(l.rows[0][0], "");
    EXPECT_EQ(l.rows[0][2], "MNG");
    EXPECT_EQ(lists.Rmks1_cfg, "MNG,,,,,,,,,,,,");  // the stored lists keep the compaction
}

TEST(RemarksLayout, EditorDefaultsReplaceAllFourWhenAnyIsEmpty) {
    // Only the last width list is empty, yet the filled row 1 is replaced too. The result tells
    // whether defaults were put in, so a second call on the now complete lists returns false.
    RmksStoredLists l{"MNG,,,,,,,,,,,,", ",,,,,,,,,,,,", "0,0,0,0,0,0,0,0,0,0,0,0,", ""};
    EXPECT_TRUE(Set_Rmks_Len(l));
    EXPECT_EQ(l.Rmks1_cfg, "MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,");
    EXPECT_EQ(l.Rmks2_cfg, "Rcvd,memo=,,,,,,,,,,,");
    EXPECT_EQ(l.Rmks2_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_FALSE(Set_Rmks_Len(l));
}

TEST(RemarksLayout, RebuildKeepsPositionsAndShowsTheWidthOfANamedItem) {
    RemarksLayout l = shown(",memo=,,,,,,,,,,,", "Rcvd,,,,,,,,,,,,");
    l.set_rmks_item("memo=", "20");
    RmksStoredLists lists{sj(",memo=,,,,,,,,,,,"), "Rcvd,,,,,,,,,,,,", "0,20,0,0,0,0,0,0,0,0,0,0,",
                          "0,0,0,0,0,0,0,0,0,0,0,0,"};
    // Blanks around the asked name are ignored. Unlike compact, this rebuild leaves the gap before
    // "memo=" in place, so its 20 stays the second width.
    EXPECT_EQ(l.get_item_len(lists, " memo= "), "20");
    EXPECT_EQ(lists.Rmks1_cfg, ",memo=,,,,,,,,,,,");
    EXPECT_EQ(lists.Rmks1_cfg_len, "0,20,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_TRUE(l.placed("memo="));
    EXPECT_TRUE(l.placed("Rcvd"));
    RmksStoredLists empty{"", "", "", ""};
    RemarksLayout fresh;
    fresh.get_item_len(empty);  // empty lists take the rebuild defaults before the rebuild
    EXPECT_EQ(empty.Rmks1_cfg, ",,,,,,,,,,,,");
}

}  // namespace

namespace {

TEST(RemarksLayout, AnItemThatLeftBothRowsIsNoLongerPlacedAfterTheNextCompaction) {
    RemarksLayout l = shown("OP,MNG,,,,,,,,,,,", "Rcvd,,,,,,,,,,,,");
    RmksStoredLists lists = rmks_editor_defaults();
    // Sets OP's flag first, so that the later false proves the second compaction cleared it.
    l.compact(1, lists);
    EXPECT_TRUE(l.placed("OP"));
    l.drop(1, 0, "", std::make_pair(1, 0));  // an empty position dragged onto OP
    l.compact(1, lists);
    EXPECT_FALSE(l.placed("OP"));
    EXPECT_TRUE(l.placed("MNG"));
    EXPECT_TRUE(l.placed("Rcvd"));  // row 2, not compacted yet, still counts
}

}  // namespace
