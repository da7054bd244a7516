// The remarks layout on the main window: stored layouts shown on the rows, the palette
// coloured by the items in use, the placed-item flags the conversion reads, the stored
// lists kept with the rows, and the row marking recorded at Convert.
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/ui/options/options_fixture.h"

#include <vector>

namespace wavecart {
namespace {

using namespace test;

// The index of a caption here is also the index of its palette button, Command1(j): 0 is MNG and 8
// is IOTA, and tests below use those two numbers directly. The text is UTF-8, so it goes through
// sj before it is compared with the stored layout or asked of st.rmks.
const char* const kCaptions[14] = {"MNG",  "$DX",  "Calls", "ｺﾝﾃｽﾄ", "memo", "memo=", "OP",
                                   "OP %", "IOTA", "Zone",  "州名",  "Rcvd", "Rmks1", "Rmks2"};

// One stored layout and what the window must make of it. A null row1 leaves the whole saved set
// alone, so row2 is not looked at in that case.
struct LayoutCase {
    const char* what;
    const char* row1;  // stored Rmks1_cfg; nullptr keeps the fresh saved set's
    const char* row2;
    std::vector<const char*> shown1, shown2;  // label captions, positions 0.. (the rest empty)
    std::vector<const char*> placed;
};

TEST_F(OptionsWindow, StoredLayoutsOnTheRowsPaletteAndPlacedFlags) {
    const LayoutCase cases[] = {
        {"new settings file", nullptr, nullptr, {"ｺﾝﾃｽﾄ"}, {"MNG", "$DX"}, {"ｺﾝﾃｽﾄ", "MNG", "$DX"}},
        {"editor defaults",
         "MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,",
         "Rcvd,memo=,,,,,,,,,,,",
         {"MNG", "$DX", "Rmks1", "Zone", "IOTA"},
         {"Rcvd", "memo="},
         {"MNG", "$DX", "Rmks1", "Zone", "IOTA", "Rcvd", "memo="}},
        {"rearranged",
         ",,,,,,,,,,,OP %,",
         ",州名,,Calls,,,,,,,,,",
         {"", "", "", "", "", "", "", "", "", "", "", "OP %"},
         {"", "州名", "", "Calls"},
         {"OP %", "州名", "Calls"}},
        {"blanks and an unknown caption", " Zone ,Foo,,,,,,,,,,,", "memo,,,,,,,,,,,,", {"Zone", "Foo"}, {"memo"},
         {"Zone", "memo"}},
        {"empty rows", ",,,,,,,,,,,,", ",,,,,,,,,,,,", {}, {}, {}},
    };
    // The case with null rows comes first, before this loop has edited the saved set; a new case
    // that needs the fresh layout belongs ahead of the edited ones too.
    for (const auto& c : cases) {
        if (c.row1) {
            edit_saved_set([&](Settings& s) {
                s.Rmks1_cfg = sj(c.row1);
                s.Rmks2_cfg = sj(c.row2);
            });
        }
        // Each case reads the settings into its own state and builds its own window, so no label,
        // flag or colour carries over from the case before. The forms are declared after the state
        // they refer to and are therefore destroyed first.
        AppState s(ui);
        prepare(s);
        ini::ini_read_new(s);
        Forms f(s);
        auto* w = f.get<Wavecart>();
        // Places past the end of a case's list are expected to be empty, so a stray caption fails
        // as well. In "rearranged" the list runs to place 11 because eleven empty places come
        // before OP %.
        for (int i = 0; i < 12; ++i) {
            const char* want1 = i < static_cast<int>(c.shown1.size()) ? c.shown1[i] : "";
            const char* want2 = i < static_cast<int>(c.shown2.size()) ? c.shown2[i] : "";
            EXPECT_EQ(w->lblRmks1(i)->text(), u(want1)) << c.what << " row 1 position " << i;
            EXPECT_EQ(w->lblRmks2(i)->text(), u(want2)) << c.what << " row 2 position " << i;
        }
        // A caption counts as placed only if it is one of the fourteen. " Zone " is trimmed and
        // counts, while Foo is shown on its label but sets no flag and colours no button.
        for (int j = 0; j < 14; ++j) {
            bool placed = false;
            for (const char* p : c.placed) placed |= std::string(p) == kCaptions[j];
            EXPECT_EQ(s.rmks.placed(sj(kCaptions[j])), placed) << c.what << " " << kCaptions[j];
            EXPECT_EQ(back(w->Command1(j)), placed ? kLightCyan : button_face()) << c.what << " " << kCaptions[j];
        }
    }
}

TEST_F(OptionsWindow, AnItemThatLeftTheRowsIsNoLongerPlacedAfterTheRebuild) {
    Wavecart* w = load();  // row 2 holds MNG and $DX
    ASSERT_TRUE(st.rmks.placed("MNG"));
    // The rows are changed in the state, not through a drag, so the flags and lists are out of
    // date until get_item_len rebuilds them. Indexes start at 0: rows[1][0] is the first place of
    // row 2.
    st.rmks.rows[1][0].clear();
    st.rmks.rows[0][5] = "OP";
    w->get_item_len();
    EXPECT_FALSE(st.rmks.placed("MNG"));
    EXPECT_TRUE(st.rmks.placed("OP"));
    // The stored lists follow the rows, positions kept.
    EXPECT_EQ(st.settings.Rmks1_cfg, sj("ｺﾝﾃｽﾄ,,,,,OP,,,,,,,"));
    EXPECT_EQ(st.settings.Rmks2_cfg, ",$DX,,,,,,,,,,,");
    // The width list has twelve entries whatever the rows hold, and a place without a width is
    // written as 0.
    EXPECT_EQ(st.settings.Rmks2_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
}

TEST_F(OptionsWindow, ItemUseChecksColourThePaletteAndKeepTheRestoreSnapshot) {
    Wavecart* w = load();
    st.rmks.rows[0][3] = "IOTA";
    st.rmks.rows[1][0].clear();
    // The edit above touched the state alone; this brings it to the labels before the two checks
    // run.
    w->show_rmks_rows();
    w->lblRmks1_use_name_Check();
    w->lblRmks2_use_name_Check();
    EXPECT_EQ(w->lblRmks1(3)->text(), "IOTA");
    EXPECT_EQ(back(w->Command1(8)), kLightCyan);   // IOTA
    EXPECT_EQ(back(w->Command1(0)), button_face());  // MNG left row 2
    EXPECT_EQ(st.rmks.snapshots[0][3], "IOTA");
    EXPECT_EQ(st.rmks.snapshots[1][1], "$DX");
}

// The window's item-use checks, with their trace lines, run inside a drop and at every reading
// of a zLog binary header; after "整列" on a zLog binary input they record the compacted rows,
// so "戻す" right after it changes nothing.
TEST_F(OptionsWindow, TheItemUseChecksRunAtADropAndAtEachZloHeader) {
    Wavecart* w = load();  // row 1: ｺﾝﾃｽﾄ; row 2: MNG, $DX
    const fs::path trace = dir / "trace.txt";
    ASSERT_TRUE(st.trace.open(trace));
    // Returns the lines traced since the previous call. Removing and reopening the file empties
    // it, so the expectations for the sort cannot be met by lines left from the drop.
    auto trace_lines = [&] {
        const std::string text = cp932_to_utf8(read_file(trace));
        std::vector<std::string> out;
        for (size_t at = 0; at < text.size();) {
            const size_t end = text.find("\r\n", at);
            out.push_back(text.substr(at, end - at));
            at = end + 2;
        }
        fs::remove(trace);
        st.trace.open(trace);
        return out;
    };
    // True if the wanted lines occur in the given order, with other lines allowed between them.
    // For wanted A, B the trace A, X, B matches, but B, A stops at k = 1 and does not.
    auto follows = [](const std::vector<std::string>& lines, const std::vector<std::string>& want) {
        size_t k = 0;
        for (const std::string& l : lines)
            if (k < want.size() && l == want[k]) ++k;
        return k == want.size();
    };
    const std::string check1 = "Private sub lblRmks1_use_name_Check()";
    const std::string check2 = "Private sub lblRmks2_use_name_Check()";

    // The destination comes first, then the source; source row 0 is the palette.
    w->rmks_drop(1, 3, 0, 8);  // IOTA from the palette onto row 1, place 3
    EXPECT_TRUE(follows(trace_lines(), {"Private sub lblRmks1_DragDrop()", check1, check2}));
    EXPECT_EQ(back(w->Command1(8)), kLightCyan);
    EXPECT_EQ(st.rmks.snapshots[0][3], "IOTA");

    ZloQsoFields q;
    q.call = "JA1ABC";
    write_file(dir / "contest.zlo", zlo_header("ALLJA1") + zlo_qso(q));
    st.input.in_name = dir / "contest.zlo";
    st.input.f_type = "zlo";
    w->cmdAll_Sort_Click();
    // The sort reads the header of the input, and that reading runs the item checks again, which
    // is why a button that only moves captions also replaces the snapshot.
    EXPECT_TRUE(follows(trace_lines(), {"Private sub cmdAll_Sort_Click()", "Private sub read_zlo_head()",
                                        "Private sub Check_Use_Item()", check1, check2}));
    // IOTA moves from place 3 to place 1 because places 1 and 2 were empty. The snapshot now holds
    // that, so the restore below leaves IOTA at 1 instead of returning it to 3.
    EXPECT_EQ(st.rmks.snapshots[0][1], "IOTA");  // compacted: ｺﾝﾃｽﾄ, IOTA
    w->cmdAll_ReDo_Click();
    EXPECT_EQ(w->lblRmks1(1)->text(), "IOTA");
    EXPECT_EQ(w->lblRmks1(3)->text(), "");
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
}

// One empty list, here a width list, is enough for Set_Rmks_Len to replace all four, so captions
// and widths stay a matching set. The labels keep the old layout.
TEST_F(OptionsWindow, EditorDefaultsReplaceAllFourListsWhenOneIsEmpty) {
    Wavecart* w = load();
    st.settings.Rmks2_cfg_len.clear();
    w->Set_Rmks_Len();
    EXPECT_EQ(st.settings.Rmks1_cfg, "MNG,$DX,Rmks1,Zone,IOTA,,,,,,,,");
    EXPECT_EQ(st.settings.Rmks2_cfg, "Rcvd,memo=,,,,,,,,,,,");
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(st.settings.Rmks2_cfg_len, "0,0,0,0,0,0,0,0,0,0,0,0,");
    // Nothing is redrawn.
    EXPECT_EQ(w->lblRmks1(0)->text(), u("ｺﾝﾃｽﾄ"));
}

TEST_F(OptionsWindow, RowMarkingRecordedAtConvertComesBackAtTheNextLoad) {
    Wavecart* w = load();
    // No place is marked at first, so the colour found after the reload can only come from the
    // recorded marking.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(back(w->lblRmks1(i)), button_face()) << i;
    set_back(w->lblRmks1(2), kLightCyan);
    // A colour other than light cyan: the mark on row 2 is expected back as the plain button face.
    set_back(w->lblRmks2(0), QColor(255, 0, 0));
    w->SetDisp_Rmks_color();
    ASSERT_TRUE(w->unload());
    // The unloaded window has to go before the next get, so that a new one is built and loads the
    // marking. The pointer w must not be used after this.
    Forms::destroy_unloaded();

    auto* again = forms.get<Wavecart>();
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(back(again->lblRmks1(i)), i == 2 ? kLightCyan : button_face()) << i;
        EXPECT_EQ(back(again->lblRmks2(i)), button_face()) << i;
    }
}

TEST_F(OptionsWindow, ClearingACommentBox) {
    Wavecart* w = load();
    w->txtRmks1->setText("tnx QSO");
    w->lblShori->setText("x");
    // With the earlier settings files out of the way, the work copy found at the end must have
    // been written by this click.
    forget_settings_files();
    w->cmdCl_rmk1->click();
    EXPECT_EQ(w->txtRmks1->text(), "");
    EXPECT_EQ(st.Rmks1_comment, "");
    EXPECT_TRUE(w->lblShori->text().isEmpty());
    EXPECT_TRUE(fs::exists(work_copy()));
}

}  // namespace
}  // namespace wavecart
