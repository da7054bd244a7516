// The openers of zLog logs: the text logs (ALL and TXT) and the binary logs (ZLO), each from
// the window's own dialog or from the dialog that starts in the folder setting.
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/input/output_names.h"
#include "core/input/rcvd_analysis.h"
#include "core/input/zlo.h"
#include "core/input/zlo_to_all.h"
#include "core/input/zlog_text_open.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace wavecart {

using namespace opening;

namespace {

// The opener's work after the dialog of a zLog text log.
void take_zlog_text(Wavecart& w, const std::optional<fs::path>& chosen) {
    AppState& s = w.st();
    if (!chosen) {
        show_request(w);
        return;
    }
    const ZlogTextOpenResult r = open_zlog_text(s, *chosen);
    switch (r.outcome) {
        case OpenOutcome::Unreadable:
            show_request(w);
            w.chk_go();
            return;
        case OpenOutcome::WrongFormat:
            show_refusal(w, r.label);
            after_open(w, s.input.f_type == "txt" || s.input.f_type.empty());
            return;
        case OpenOutcome::Opened:
            break;
    }
    apply_labels(w, s.input.f_type == "all" ? check_rcvd_all(s) : check_rcvd_txt(s));
    show_input(w, r.shown);
    after_open(w, r.year_box_enabled);
}

void FileOpen(Wavecart& w) {
    run_opener(w, "Private sub FileOpen()", [&] {
        opener_start(w);
        w.st().input.cbr_txt_flag = false;
        OpenDialogInfo info;
        info.Filter = "ﾃｷｽﾄﾌｧｲﾙ ( *.txt , *.all )|*.txt;*.all";
        take_zlog_text(w, choose_log(w, info));
    });
}

void FileOpen_all_txt_set(Wavecart& w) {
    run_opener(w, "Private sub FileOpen_all_txt_set()", [&] {
        AppState& s = w.st();
        opener_start(w);
        s.input.cbr_txt_flag = false;
        take_zlog_text(w, choose_log(w, folder_dialog("テキストファイル(*.all;*.txt)|*.all;*.txt|", s.settings.all_dir,
                                                       "　の ＊．ａｌｌ　または　＊．ｔｘｔ　 ファイルを  開く ....")));
    });
}

// The steps both binary openers share once a file is chosen.
void take_zlo(Wavecart& w, const fs::path& chosen, bool from_folder) {
    AppState& s = w.st();
    InputDescription& in = s.input;
    // A file without a whole header record is no zLog binary log; it is refused before it is
    // taken, so the input stays as it was.
    { ZloFile probe(chosen); }

    const InputDescription before = in;
    InputShown shown;
    try {
        in.in_name = chosen;
        in.in_name_save = chosen;
        in.f_type = "zlo";
        shown = ::wavecart::Disp_in_name(s);
    } catch (...) {
        in = before;
        throw;
    }
    show_input(w, shown);
    w.txtRmks1->setFocus();
    w.Frame12->setEnabled(false);
    w.txtYYYY->setEnabled(false);
    set_display_commands(w);
    w.mnuMake_z2a->setEnabled(true);
    w.Toolbar1_Buttons(QString::fromUtf8("z2a作成"))->setEnabled(true);
    // The ALL copy of this log can be shown only when it is there.
    const bool z2a = gfFileExists(resolve_nocase(in.out_name_z2a));
    w.mnuDisp_z2a->setEnabled(z2a);
    w.Toolbar1_Buttons(QString::fromUtf8("z2a表示"))->setEnabled(z2a);
    in.kind.assign(1, 'Z');
    set_fore_qb(w.Check15, kBlack);
    set_fore_qb(w.txtOp_name, kBlack);
    if (!from_folder) w.lblShori->clear();

    w.read_zlo_head();
    if (in.cont_name_h == SJ("REFコンテスト(DX)")) set_value(w.Check13, 1);
    w.chk_go();
}

void FileOpen_z(Wavecart& w) {
    run_opener(w, "Private sub FileOpen_z()", [&] {
        w.st().input.cbr_txt_flag = false;
        opener_start(w);
        OpenDialogInfo info;
        info.Filter = "ﾊﾞｲﾅﾘ-ﾌｧｲﾙ ( *.zlo )|*.zlo";
        const auto chosen = choose_log(w, info);
        if (!chosen) {
            show_request(w);
            return;
        }
        take_zlo(w, *chosen, false);
    });
}

void FileOpen_z_set(Wavecart& w) {
    run_opener(w, "Private sub FileOpen_z_set()", [&] {
        AppState& s = w.st();
        opener_start(w);
        s.input.cbr_txt_flag = false;
        const auto chosen = choose_log(w, folder_dialog("バイナリーファイル(*.zlo)|*.zlo|", s.settings.zlo_dir,
                                                         "　の ＊．ｚｌｏ ファイルを  開く ...."));
        if (!chosen) {
            show_request(w);
            return;
        }
        take_zlo(w, *chosen, true);
    });
}

}  // namespace

void Wavecart::mnuOpen_Click() {
    opening::open_command(*this, "Private sub mnuOpen_Click()", [&] {
        menu_reset(*this, true, true);
        FileOpen(*this);
        Check5_Click();
    });
}

void Wavecart::mnuOpen_all_txt_set_Click() {
    opening::open_command(*this, "Private sub mnuOpen_all_txt_set_Click()", [&] {
        menu_reset(*this, true, true);
        FileOpen_all_txt_set(*this);
        Check5_Click();
    });
}

void Wavecart::mnuOpen_z_Click() {
    opening::open_command(*this, "Private sub mnuOpen_z_Click()", [&] {
        menu_reset(*this, true, true);
        FileOpen_z(*this);
        Check5_Click();
    });
}

void Wavecart::mnuOpen_z_set_Click() {
    opening::open_command(*this, "Private sub mnuOpen_z_set_Click()", [&] {
        menu_reset(*this, true, true);
        FileOpen_z_set(*this);
        Check5_Click();
    });
}

// Writes the zLog binary input as an ALL file beside it; its display command follows the
// input type. make_z2a writes the trace line and the status itself.
void Wavecart::mnuMake_z2a_Click() {
    guarded_untraced(st(), [&] {
        const Z2aResult r = make_z2a(st());
        show_year();  // the ALL file's reading leaves the log's year in the setting
        const bool zlo = st().input.z2a_made_flag == 1;
        mnuDisp_z2a->setEnabled(zlo);
        if (QAction* b = Toolbar1_Buttons(QString::fromUtf8("z2a表示"))) b->setEnabled(zlo);
        if (!r.warnings.empty()) {
            std::string text;
            for (const auto& w : r.warnings) text += w + "\r\n";
            st().ui.msgbox(text, vbOKOnly, vbExclamation, kProgramTitle);
        }
    });
}

}  // namespace wavecart
