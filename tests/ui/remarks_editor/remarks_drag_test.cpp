// The remarks layout editor on the main window: each kind of drag with the pair and
// duplicate rules, what the drop writes and marks, the two row commands, the width shown
// for the hovered row label, and the timer's No-QSL check two seconds after the load.
#include "tests/ui/options/options_fixture.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <memory>

namespace wavecart {
namespace {

using namespace test;

const char* const kCaptions[14] = {"MNG",  "$DX",  "Calls", "ｺﾝﾃｽﾄ", "memo", "memo=", "OP",
                                   "OP %", "IOTA", "Zone",  "州名",  "Rcvd", "Rmks1", "Rmks2"};
const char* const kEmptyRow = ",,,,,,,,,,,,";

class RemarksEditor : public OptionsWindow {
protected:
    // The main window showing the given rows (CP932 lists from UTF-8 text).
    Wavecart* show(const char* row1, const char* row2, const char* len1 = "0,0,0,0,0,0,0,0,0,0,0,0,",
                   const char* len2 = "0,0,0,0,0,0,0,0,0,0,0,0,") {
        Wavecart* w = load();
        st.settings.Rmks1_cfg = sj(row1);
        st.settings.Rmks2_cfg = sj(row2);
        st.settings.Rmks1_cfg_len = len1;
        st.settings.Rmks2_cfg_len = len2;
        w->Disp_Rmks_cfg_bas();
        w->show();  // hidden widgets take no drops
        return w;
    }
    // A drag from (from_row, from_pos) (row 0: the palette) released over row place
    // (to_row, to_pos), with the data the drag carries.
    static bool drag(Wavecart* w, int from_row, int from_pos, int to_row, int to_pos) {
        w->rmks_mouse_down(from_row, from_pos);
        std::unique_ptr<QMimeData> m(Wavecart::rmks_drag_mime(from_row, from_pos));
        return w->rmks_take_drop(to_row, to_pos, m.get());
    }
    static QLabel* place(Wavecart* w, int row, int pos) { return row == 1 ? w->lblRmks1(pos) : w->lblRmks2(pos); }

    // The rows shown, as stored lists (UTF-8).
    static std::string shown(Wavecart* w, int row) {
        std::string out;
        for (int i = 0; i < 12; ++i) out += u8(place(w, row, i)->text()) + ",";
        return out;
    }
    static void hover(QWidget* l) {
        QEnterEvent ev(QPointF(3, 3), QPointF(3, 3), QPointF(3, 3));
        QCoreApplication::sendEvent(l, &ev);
    }
};

struct DragCase {
    const char* what;
    const char* row1;
    const char* row2;
    int from_row, from_pos, to_row, to_pos;
    const char* want1;
    const char* want2;
};

TEST_F(RemarksEditor, EachDragFollowsTheDropAndPairRules) {
    const DragCase cases[] = {
        {"palette onto an empty place", "MNG,,,,,,,,,,,,", kEmptyRow, 0, 8, 1, 3, "MNG,,,IOTA,,,,,,,,,", kEmptyRow},
        {"palette item already in the other row moves there", "Zone,,,,,,,,,,,,", kEmptyRow, 0, 9, 2, 3, kEmptyRow,
         ",,,Zone,,,,,,,,,"},
        {"palette onto an occupied place", "MNG,Calls,,,,,,,,,,,", kEmptyRow, 0, 1, 1, 1, "MNG,$DX,,,,,,,,,,,",
         kEmptyRow},
        {"memo= drives memo out", ",,memo,,,,,,,,,,", kEmptyRow, 0, 5, 2, 0, kEmptyRow, "memo=,,,,,,,,,,,,"},
        {"memo drives memo= out", "memo=,,,,,,,,,,,,", kEmptyRow, 0, 4, 1, 4, ",,,,memo,,,,,,,,", kEmptyRow},
        {"OP % drives OP out of the other row", kEmptyRow, "OP,,,,,,,,,,,,", 0, 7, 1, 0, "OP %,,,,,,,,,,,,",
         kEmptyRow},
        {"OP drives OP % out", "OP %,,,,,,,,,,,,", kEmptyRow, 0, 6, 2, 5, kEmptyRow, ",,,,,OP,,,,,,,"},
        {"row 1 to row 2", "MNG,$DX,,,,,,,,,,,", kEmptyRow, 1, 1, 2, 2, "MNG,,,,,,,,,,,,", ",,$DX,,,,,,,,,,"},
        {"row onto an occupied place", "MNG,$DX,,,,,,,,,,,", "Calls,,,,,,,,,,,,", 1, 0, 2, 0, ",$DX,,,,,,,,,,,",
         "MNG,,,,,,,,,,,,"},
        {"within a row", "MNG,$DX,,,,,,,,,,,", kEmptyRow, 1, 0, 1, 5, ",$DX,,,,MNG,,,,,,,", kEmptyRow},
        {"onto its own place removes it", "MNG,$DX,,,,,,,,,,,", kEmptyRow, 1, 0, 1, 0, ",$DX,,,,,,,,,,,", kEmptyRow},
        {"an empty place dragged onto an item empties it", "MNG,$DX,,,,,,,,,,,", kEmptyRow, 1, 2, 1, 1,
         "MNG,,,,,,,,,,,,", kEmptyRow},
    };
    for (const auto& c : cases) {
        Wavecart* w = show(c.row1, c.row2);
        EXPECT_TRUE(drag(w, c.from_row, c.from_pos, c.to_row, c.to_pos)) << c.what;
        EXPECT_EQ(shown(w, 1), c.want1) << c.what;
        EXPECT_EQ(shown(w, 2), c.want2) << c.what;
        // The stored lists follow the rows and reach the settings file at the drop.
        EXPECT_EQ(st.settings.Rmks1_cfg, sj(c.want1)) << c.what;
        EXPECT_EQ(stored(work_copy(), &Settings::Rmks2_cfg), sj(c.want2)) << c.what;
        const std::string both = std::string(",") + c.want1 + c.want2;
        for (int j = 0; j < 14; ++j) {
            const bool in = both.find(std::string(",") + kCaptions[j] + ",") != std::string::npos;
            EXPECT_EQ(st.rmks.placed(sj(kCaptions[j])), in) << c.what << " " << kCaptions[j];
            EXPECT_EQ(back(w->Command1(j)), in ? kLightCyan : button_face()) << c.what << " " << kCaptions[j];
        }
    }
}

TEST_F(RemarksEditor, ARowDragReleasedOffTheRowsChangesNothingAndIsForgotten) {
    Wavecart* w = show("MNG,$DX,,,,,,,,,,,", kEmptyRow);
    w->rmks_mouse_down(1, 0);  // released over the palette, which takes no drop
    EXPECT_FALSE(w->Command1(3)->acceptDrops());
    EXPECT_TRUE(w->lblRmks1(3)->acceptDrops());
    QMimeData foreign;  // nor does a row take a drag from elsewhere
    foreign.setText("MNG");
    EXPECT_FALSE(w->rmks_take_drop(1, 3, &foreign));
    EXPECT_EQ(shown(w, 1), "MNG,$DX,,,,,,,,,,,");
    // The next drag starts on the palette: it copies and empties no row place.
    EXPECT_TRUE(drag(w, 0, 2, 2, 0));
    EXPECT_EQ(shown(w, 1), "MNG,$DX,,,,,,,,,,,");
    EXPECT_EQ(shown(w, 2), "Calls,,,,,,,,,,,,");
}

TEST_F(RemarksEditor, SortCompactsAndRedoBringsBackTheLastCheckedRows) {
    Wavecart* w = show(",MNG,,Zone,,,,,,,,,", "Rcvd,,,,,,,,,,,,");
    st.rmks.set_rmks_item("MNG", "6");
    ASSERT_TRUE(drag(w, 0, 2, 2, 5));  // the drop records the rows for the restore
    w->cmdAll_Sort_Click();
    EXPECT_EQ(shown(w, 1), "MNG,Zone,,,,,,,,,,,");
    EXPECT_EQ(shown(w, 2), "Rcvd,Calls,,,,,,,,,,,");
    EXPECT_EQ(st.settings.Rmks1_cfg, "MNG,Zone,,,,,,,,,,,");
    EXPECT_EQ(st.settings.Rmks1_cfg_len, "6,0,0,0,0,0,0,0,0,0,0,0,");
    EXPECT_EQ(st.rmks.item_count[0], 2);
    EXPECT_EQ(st.rmks.items[0][0], "MNG");
    EXPECT_EQ(st.rmks.items[0][1], "ZONE");
    EXPECT_EQ(st.rmks.item_count[1], 2);
    // The sort writes no settings: the file keeps the rows of the drop.
    EXPECT_EQ(stored(work_copy(), &Settings::Rmks1_cfg), ",MNG,,Zone,,,,,,,,,");

    w->cmdAll_ReDo_Click();
    EXPECT_EQ(shown(w, 1), ",MNG,,Zone,,,,,,,,,");
    EXPECT_EQ(shown(w, 2), "Rcvd,,,,,Calls,,,,,,,");
    EXPECT_EQ(st.settings.Rmks1_cfg, "MNG,Zone,,,,,,,,,,,");  // until the next drag or Convert
}

TEST_F(RemarksEditor, HoveringARowLabelShowsItsWidthAlsoAfterTheWindowMoved) {
    Wavecart* w = show("MNG,$DX,,,,,,,,,,,", "Rcvd,,,,,,,,,,,,", "6,3,0,0,0,0,0,0,0,0,0,0,",
                       "12,7,0,0,0,0,0,0,0,0,0,0,");
    struct Hover {
        int row, pos;
        const char* want;
        const char* want_later;  // once a hover has rebuilt the width lists from the rows
    };
    // An empty place shows the width of the first empty place, row 2's overriding row 1's;
    // each hover rebuilds the width lists, where an empty place then holds "0".
    const Hover cases[] = {{1, 7, "7", "0"}, {1, 0, "6", "6"}, {1, 1, "3", "3"}, {2, 0, "12", "12"}, {2, 11, "0", "0"}};
    for (int moved = 0; moved < 2; ++moved) {
        if (moved) w->move(w->x() + 250, w->y() + 120);
        for (const auto& c : cases) {
            hover(place(w, c.row, c.pos));
            EXPECT_EQ(w->lblLen->text(), u(moved || &c != cases ? c.want_later : c.want))
                << "row " << c.row << " place " << c.pos << " moved " << moved;
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(place(w, c.row, c.pos), &leave);
            EXPECT_EQ(w->lblLen->text(), QString());
        }
    }
}

TEST_F(RemarksEditor, MalformedLayoutListsFallBackToTheDefaults) {
    const char* bad[] = {"6,x,0,0,0,0,0,0,0,0,0,0,", "6,0,0,"};
    for (const char* len1 : bad) {
        Wavecart* w = show("MNG,$DX,,,,,,,,,,,", kEmptyRow);
        st.settings.Rmks1_cfg_len = len1;
        hover(w->lblRmks1(0));
        EXPECT_EQ(w->lblLen->text(), u("6")) << len1;  // the default list's first width
        EXPECT_EQ(st.settings.Rmks1_cfg, "MNG,$DX,,,,,,,,,,,") << len1;  // rebuilt from the rows
        EXPECT_TRUE(rmks_lists_well_formed({st.settings.Rmks1_cfg, st.settings.Rmks2_cfg, st.settings.Rmks1_cfg_len,
                                            st.settings.Rmks2_cfg_len}))
            << len1;
    }
}

TEST_F(RemarksEditor, TheNoQslCheckRunsOnceTwoSecondsAfterTheLoad) {
    Wavecart* w = load();  // loaded at 10:20:30
    auto* box = w->findChild<QLineEdit*>("txtNo_qsl_cty");
    ASSERT_NE(box, nullptr);
    box->setText("abc");
    set_now(DateTime{2024, 3, 5, 10, 20, 31});
    w->Timer1_Timer();
    EXPECT_EQ(box->text(), "abc");
    set_now(DateTime{2024, 3, 5, 10, 20, 32});
    w->Timer1_Timer();
    EXPECT_EQ(box->text(), "ABC");  // the check writes the list upper case
    box->setText("def");
    w->Timer1_Timer();
    set_now(DateTime{2024, 3, 5, 10, 20, 33});
    w->Timer1_Timer();
    EXPECT_EQ(box->text(), "def");
}

}  // namespace
}  // namespace wavecart
