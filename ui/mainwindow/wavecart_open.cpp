// The input shown on the main window (Disp_in_name) and the steps every input opener
// shares; the toolbar's two open buttons.
#include "ui/mainwindow/wavecart_open.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/input/open_check.h"
#include "core/input/rcvd_analysis.h"
#include "core/settings/ini.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>

namespace wavecart {

namespace opening {

namespace {

QString path_q(const fs::path& p) { return qs(path_text(p)); }

// The manager look-up state of an input without a look-up log.
void show_not_searched(Wavecart& w) {
    set_fore_qb(w.Label33, kGreen);
    w.Label33->setText(QString::fromUtf8("未 検 索"));
    w.mnuDisp_Get_Mng_result->setEnabled(false);
    w.cmdDisp_Get_Mng_result->setEnabled(false);
}

}  // namespace

void menu_reset(Wavecart& w, bool frame08, bool cbr) {
    AppState& s = w.st();
    if (frame08) w.Frame08->setEnabled(true);
    w.lblShori->clear();
    s.input.cont_name_h.clear();
    s.prov.mas_dat_name.clear();
    s.prov.mas_dat_name_sel.clear();
    s.prov.mas_dat_ng_flag = 0;
    if (cbr) s.input.cbr_txt_flag = false;
}

void opener_start(Wavecart& w) {
    w.lblShori->clear();
    w.lblDX1->clear();
    w.lblDX2->clear();
}

std::optional<fs::path> choose_file(Wavecart& w, OpenDialogInfo info) {
    if (ShowOpenDialog(w.st().ui, info) == 0) return std::nullopt;
    // The dialog takes one file; anything else names no file.
    if (info.FileNames.size() != 1 || info.FileNames[0].empty()) return std::nullopt;
    return fs::path(info.FileNames[0]);
}

std::optional<fs::path> choose_log(Wavecart& w, OpenDialogInfo info) {
    std::optional<fs::path> chosen = choose_file(w, std::move(info));
    if (!chosen) return chosen;
    if (has_folder(*chosen)) {
        try {
            check_input_readable(*chosen);
        } catch (const InputError& e) {
            throw LogNotRead{e};
        }
    }
    // No grid editor stays open beside another log: it would answer that log's display
    // command with the records of its own file.
    if (!close_result_windows(w)) throw ResultsKept{};
    return chosen;
}

namespace {

// A label's caption and colours.
struct LabelLook {
    QString text;
    QPalette palette;
};

LabelLook look_of(const QLabel* l) { return {l->text(), l->palette()}; }

void put_look(QLabel* l, const LabelLook& look) {
    l->setText(look.text);
    l->setPalette(look.palette);
}

// What a log-opening command may have changed before its dialog answered: the display
// commands (greyed by the File menu when the command was chosen there), the menu's reset, the
// opener's start (the status line, the exchange warnings) and the settings of the input
// description it makes for the log to come (the RTCL generation, the Cabrillo flag).
struct BeforeOpening {
    explicit BeforeOpening(Wavecart& w)
        : display(w.display_before_file_menu().value_or(EnabledStates(w.display_commands()))),
          input(w.st().input),
          prov(w.st().prov),
          frame08(w.Frame08->isEnabled()),
          shori(look_of(w.lblShori)),
          dx1(look_of(w.lblDX1)),
          dx2(look_of(w.lblDX2)) {}

    void put_back(Wavecart& w) const {
        display.put_back();
        w.st().input = input;
        w.st().prov = prov;
        w.Frame08->setEnabled(frame08);
        put_look(w.lblShori, shori);
        put_look(w.lblDX1, dx1);
        put_look(w.lblDX2, dx2);
    }

    EnabledStates display;
    InputDescription input;
    ProvinceChoice prov;
    bool frame08;
    LabelLook shori, dx1, dx2;
};

}  // namespace

void open_command(Wavecart& w, std::string_view trace_line, const std::function<void()>& body) {
    AppState& s = w.st();
    guarded_as(s, trace_line, "エラー発生 ：\u3000", [&] {
        const BeforeOpening before(w);
        try {
            body();
        } catch (const LogNotRead& e) {
            before.put_back(w);
            report_input_error(s, e.error);
        } catch (const ResultsKept&) {
            // The failed save was told; the editor keeps its edits beside the log open now.
            before.put_back(w);
        }
    });
}

OpenDialogInfo folder_dialog(const std::string& filter, const std::string& folder_cp932, const std::string& tail) {
    OpenDialogInfo info;
    info.Filter = filter;
    info.FilterIndex = 1;
    info.DialogTitle = "\u3000" + cp932_to_utf8(upper_cp932(folder_cp932)) + tail;
    info.InitialDir = path_text(path_from_cp932(folder_cp932));
    return info;
}

void show_request(Wavecart& w) {
    set_fore_qb(w.lblIn_name, kLightRed);
    w.lblIn_name->setText(QString::fromUtf8(kAskForInputFile));
    w.Label37->clear();
}

void show_refusal(Wavecart& w, const std::string& text) {
    AppState& s = w.st();
    s.input.in_name = fs::path(text);
    set_fore_qb(w.lblIn_name, kLightRed);
    w.lblIn_name->setText(qs(text));
    w.lblIn_name->setToolTip(qs(text));
    s.main.lblIn_name_caption = text;
    w.Label37->clear();
    w.Label39->clear();
    show_not_searched(w);
    // No log is open now: Convert asks nothing from the counts of the log open before.
    reset_rcvd_analysis(s);
    s.trace.line("入力ファイル in_name：" + text);
}

bool close_result_windows(Wavecart& w) {
    for (Form* f : w.forms().loaded())
        if (f->objectName() == "frmDisp") f->unload();
    return close_grid_editors(w.forms());
}

void show_input(Wavecart& w, const InputShown& shown) {
    AppState& s = w.st();
    InputDescription& in = s.input;

    ini::ini_write(s);
    for (QLabel* l : {w.Label28, w.Label30, w.Label31, w.Label32, w.Label33, w.Label34, w.Label35}) l->clear();

    set_fore_qb(w.lblIn_name, kLightBlue);
    w.lblIn_name->setText(qs(shown.input_label));
    w.lblIn_name->setToolTip(path_q(in.in_name));
    s.main.lblIn_name_caption = shown.input_label;
    if (in.f_type != "zlo") in.no_name_skip_flag = 0;

    // The display entries are named after this input's files by show_written_copies, which
    // every opener runs once the input is taken.
    w.cmdDisp_in->setToolTip(path_q(in.f_type == "lg8" ? in.ctestwin_out_name : in.in_name));
    w.cmdDisp_con_n_new->setToolTip(path_q(in.out_name_con_n));
    w.cmdDisp_ham_n_new->setToolTip(path_q(in.out_name_ham_n));
    w.Frame04->setToolTip(qs(path_text(in.out_name_con_n) + " の Ｓｏｒｔ 順の指定"));
    w.Toolbar1_Buttons(QString::fromUtf8("＊．ｄｕｐ"))->setToolTip(path_q(in.dup_name));

    // The count of this input stands in one of the two count labels; the other one is
    // emptied, so no count of an earlier input stays beside this one.
    if (shown.count_set) {
        w.Label37->setText(qs(shown.count_label));
        w.Label35->setText(qs(shown.progress_label));
        w.Label39->clear();
    } else {
        w.Label37->clear();
    }

    w.mnuDisp_ham_n_new->setEnabled(shown.output2_exists);
    if (!shown.output1_exists) w.mnuDisp_con_n_new->setEnabled(false);

    if (shown.mng_result_exists) {
        set_fore_qb(w.Label33, kLightBlue);
        w.Label33->setText(QString::fromUtf8("検索済み"));
        w.mnuDisp_Get_Mng_result->setEnabled(true);
        w.cmdDisp_Get_Mng_result->setEnabled(true);
        w.cmdDisp_Get_Mng_result->setToolTip(path_q(in.Get_Mng_result_name));
    } else {
        show_not_searched(w);
    }
    w.update();
}

void apply_labels(Wavecart& w, const ExchangeLabels& labels) {
    if (labels.lblCon_No) w.lblCon_No->setText(qs(*labels.lblCon_No));
    auto put = [](QLabel* l, const std::optional<LabelText>& t) {
        if (!t) return;
        l->setText(qs(t->caption));
        if (t->colour >= 0) set_fore_qb(l, t->colour);
    };
    put(w.lblMsg1, labels.lblMsg1);
    put(w.lblMsg2, labels.lblMsg2);
    if (labels.clear_lblDX) {
        w.lblDX1->clear();
        w.lblDX2->clear();
    }
    if (labels.reset_rmks_colours) {
        for (const auto& [i, l] : w.lblRmks1) set_back(l, button_face());
        for (const auto& [i, l] : w.lblRmks2) set_back(l, button_face());
    }
    if (labels.highlight_item) {
        const QString item = qs(*labels.highlight_item);
        for (auto* row : {&w.lblRmks1, &w.lblRmks2})
            for (const auto& [i, l] : *row)
                if (l->text() == item) set_back(l, palette_colour(kColourLightCyan));
    }
}

void set_display_commands(Wavecart& w) {
    AppState& s = w.st();
    w.show_written_copies();
    if (!is_path_text(s.input.in_name)) {
        w.disp_enable_f();
        return;
    }
    w.mnuDisp->setEnabled(true);
    w.mnuDisp->menuAction()->setEnabled(true);
    w.disp_enable_t();
    const OutputFiles out = find_output_files(s);
    w.mnuDisp_con_n_new->setEnabled(out.con_n);
    w.cmdDisp_con_n_new->setEnabled(out.con_n);
    w.Toolbar1_Buttons("contest_n")->setEnabled(out.con_n);
    w.mnuDisp_ham_n_new->setEnabled(out.ham_n);
    w.cmdDisp_ham_n_new->setEnabled(out.ham_n);
    w.Toolbar1_Buttons("hamlog_n")->setEnabled(out.ham_n);
    w.mnuDisp_dup->setEnabled(out.dup);
    w.Toolbar1_Buttons(QString::fromUtf8("＊．ｄｕｐ"))->setEnabled(out.dup);
}

bool names_ref_contest(const fs::path& in_name) {
    return upper_cp932(path_text(in_name)).find("REF") != std::string::npos;
}

void after_open(Wavecart& w, bool year) {
    AppState& s = w.st();
    w.Frame12->setEnabled(year);
    w.txtYYYY->setEnabled(year);
    set_display_commands(w);
    set_fore_qb(w.Check15, kBlack);
    set_fore_qb(w.txtOp_name, kBlack);
    w.lblShori->clear();
    w.mnuMake_z2a->setEnabled(false);
    w.mnuDisp_z2a->setEnabled(false);
    w.Toolbar1_Buttons(QString::fromUtf8("z2a作成"))->setEnabled(false);
    w.Toolbar1_Buttons(QString::fromUtf8("z2a表示"))->setEnabled(false);
    if (is_path_text(s.input.in_name) && names_ref_contest(s.input.in_name)) set_value(w.Check13, 1);
    w.chk_go();
}

void run_opener(Wavecart& w, const char* trace_line, const std::function<void()>& body) {
    AppState& s = w.st();
    guarded(s, trace_line, [&] {
        try {
            body();
        } catch (const InputError& e) {
            report_input_error(s, e);
            show_request(w);
            w.chk_go();
        } catch (const fs::filesystem_error&) {
            show_request(w);
            w.chk_go();
        }
    });
}

void force_utc(Wavecart& w) {
    wavecart::select(w.Option2, 0);
    w.Frame08->setEnabled(false);
}

}  // namespace opening

void Wavecart::Disp_in_name() {
    guarded(st(), "Private sub Disp_in_name()", [&] {
        if (!is_path_text(st().input.in_name)) {
            // A refusal text in place of a path: nothing to count or derive.
            opening::show_refusal(*this, path_text(st().input.in_name));
            return;
        }
        opening::show_input(*this, ::wavecart::Disp_in_name(st()));
    });
}

}  // namespace wavecart
