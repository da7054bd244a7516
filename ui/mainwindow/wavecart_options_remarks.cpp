// The remarks layout on the main window: the rows lblRmks1 / lblRmks2 show st.rmks.rows,
// the palette Command1 is light cyan for each item that stands in a row, and the stored
// lists st.settings.Rmks1_cfg, Rmks2_cfg, Rmks1_cfg_len and Rmks2_cfg_len follow the layout
// model. The drag-and-drop editor works on the same model.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/options/remarks_layout.h"
#include "ui/qt_ui.h"

#include <QLabel>
#include <QPushButton>

namespace wavecart {

namespace {

constexpr int kLightCyan = 11;

RmksStoredLists stored_lists(const Settings& s) {
    return {s.Rmks1_cfg, s.Rmks2_cfg, s.Rmks1_cfg_len, s.Rmks2_cfg_len};
}

void keep_lists(Settings& s, const RmksStoredLists& l) {
    s.Rmks1_cfg = l.Rmks1_cfg;
    s.Rmks2_cfg = l.Rmks2_cfg;
    s.Rmks1_cfg_len = l.Rmks1_cfg_len;
    s.Rmks2_cfg_len = l.Rmks2_cfg_len;
}

}  // namespace

void Wavecart::show_rmks_rows() {
    const RemarksLayout& l = st().rmks;
    for (int i = 0; i < kRmksPositions; ++i) {
        lblRmks1(i)->setText(qs(cp932_to_utf8(l.rows[0][i])));
        lblRmks2(i)->setText(qs(cp932_to_utf8(l.rows[1][i])));
    }
}

void Wavecart::paint_rmks_palette() {
    const RemarksLayout& l = st().rmks;
    for (int j = 0; j < kRmksItems; ++j)
        set_back(Command1(j), l.rmks_item_used[j] == 1 ? palette_colour(kLightCyan) : button_face());
}

void Wavecart::Disp_Rmks_cfg_bas() {
    guarded(st(), "Public Sub Disp_Rmks_cfg_bas()", [&] {
        Settings& set = st().settings;
        RmksStoredLists lists = stored_lists(set);
        st().rmks.Disp_Rmks_cfg_bas(lists);
        keep_lists(set, lists);  // a blank width list is stored as zeros
        show_rmks_rows();
        paint_rmks_palette();
    });
}

void Wavecart::lblRmks1_use_name_Check() {
    guarded(st(), "Private sub lblRmks1_use_name_Check()", [&] {
        st().rmks.use_name_check(1, true);
        paint_rmks_palette();
    });
}

void Wavecart::lblRmks2_use_name_Check() {
    guarded(st(), "Private sub lblRmks2_use_name_Check()", [&] {
        st().rmks.use_name_check(2, true);
        paint_rmks_palette();
    });
}

void Wavecart::Set_Rmks_Len() {
    guarded(st(), "Private sub Set_Rmks_Len()", [&] {
        RmksStoredLists lists = stored_lists(st().settings);
        if (wavecart::Set_Rmks_Len(lists)) keep_lists(st().settings, lists);
    });
}

// Runs on every timer tick for the width display, so it writes no trace line.
// A malformed layout setting (too few fields, a width that is no number) takes the
// rebuild's defaults with a trace line instead of ending the program.
std::string Wavecart::get_item_len(const std::string& item_name) {
    RmksStoredLists lists = stored_lists(st().settings);
    const bool any_empty = lists.Rmks1_cfg.empty() || lists.Rmks2_cfg.empty() || lists.Rmks1_cfg_len.empty() ||
                           lists.Rmks2_cfg_len.empty();  // the model fills these with its defaults
    if (!any_empty && !rmks_lists_well_formed(lists)) {
        st().trace.line("Rmks の項目・桁数の設定が不良のため既定値を使います: " + cp932_to_utf8(lists.Rmks1_cfg) +
                        " / " + cp932_to_utf8(lists.Rmks2_cfg) + " / " + cp932_to_utf8(lists.Rmks1_cfg_len) +
                        " / " + cp932_to_utf8(lists.Rmks2_cfg_len));
        lists = rmks_rebuild_defaults();
    }
    std::string shown = st().rmks.get_item_len(lists, item_name);
    keep_lists(st().settings, lists);
    return shown;
}

// Records which row labels are light cyan, so that a later load can show the marking again.
void Wavecart::SetDisp_Rmks_color() {
    guarded(st(), "Private sub SetDisp_Rmks_color()", [&] {
        MainWindowRun& m = st().main;
        const QColor cyan = palette_colour(kLightCyan);
        for (int i = 0; i < kRmksPositions; ++i) {
            m.rmks1_color_flag[i] = back(lblRmks1(i)) == cyan ? "11" : "00";
            m.rmks2_color_flag[i] = back(lblRmks2(i)) == cyan ? "11" : "00";
        }
    });
}

// Puts the marking recorded at the last Convert back on the row labels: the marking follows
// the position, not the item.
void Wavecart::ReDisp_Rmks_color() {
    guarded(st(), "Private sub ReDisp_Rmks_color()", [&] {
        const MainWindowRun& m = st().main;
        const QColor cyan = palette_colour(kLightCyan);
        for (int i = 0; i < kRmksPositions; ++i) {
            set_back(lblRmks1(i), m.rmks1_color_flag[i] == "11" ? cyan : button_face());
            set_back(lblRmks2(i), m.rmks2_color_flag[i] == "11" ? cyan : button_face());
        }
    });
}

}  // namespace wavecart
