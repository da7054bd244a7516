// The display commands: each shows one file of the input, the outputs, the settings or the
// remarks lists in the text viewer, clearing the status line and writing the working
// settings first, so that a settings file shown is current. Some hide the main window while
// the viewer is open; closing the viewer brings it back. The two output files open in their
// grid editors.
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/run/main_window_rules.h"
#include "core/settings/ini.h"
#include "ui/controls.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/mainwindow/wavecart_display.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLabel>

namespace wavecart {

namespace {

enum class MainWindow { Keep, Hide };

// Clears the status line, writes Wavecart.ini, names the file and shows the viewer; a
// command that hides the main window makes the viewer bring it back on closing.
void show_in_viewer(Wavecart& w, const fs::path& file, MainWindow main) {
    AppState& s = w.st();
    w.lblShori->clear();
    ini::ini_write(s);
    s.main.disp_name = file;
    if (main == MainWindow::Hide) {
        s.main.disp_return_flag = 0;
        w.hide();
    }
    show_frmDisp(w.forms());
}

// An output file in its grid editor; the main window stays.
void show_output(Wavecart& w, const fs::path& file, bool write_settings, void (*show)(Forms&)) {
    AppState& s = w.st();
    if (write_settings) {
        w.lblShori->clear();
        ini::ini_write(s);
    }
    s.main.disp_name = file;
    show(w.forms());
}

}  // namespace

fs::path dupe_list_path(const fs::path& in_name) {
    fs::path p = in_name;
    return p.replace_extension("dup");
}

#define WAVECART_VIEW(handler, file, main)                                   \
    void Wavecart::handler() {                                               \
        guarded(st(), "Private sub " #handler "()", [&] {                    \
            show_in_viewer(*this, file, MainWindow::main);                   \
        });                                                                  \
    }

WAVECART_VIEW(mnuDisp_in_Click, st().input.in_name, Keep)
WAVECART_VIEW(mnuDisp_dup_Click, dupe_list_path(st().input.in_name), Keep)
WAVECART_VIEW(mnuDisp_l2t_Click, st().input.out_name_l2z_txt, Hide)
WAVECART_VIEW(mnuDisp_l2a_Click, st().input.out_name_l2z_all, Hide)
WAVECART_VIEW(mnuDisp_zt2a_Click, st().input.out_name_zt2a, Hide)
WAVECART_VIEW(mnuDisp_za2t_Click, st().input.out_name_za2t, Hide)
WAVECART_VIEW(mnuDisp_log2a_Click, st().input.out_name_log2a_all, Hide)
WAVECART_VIEW(mnuDisp_Wavecart_ini_Click, st().data_path / "Wavecart.ini", Hide)
WAVECART_VIEW(mnuDisp_Wavecart_new_ini_Click, st().data_path / "Wavecart_new.ini", Hide)
WAVECART_VIEW(mnuDisp_Wavecart_Rireki_cfg_Click, st().data_path / "Wavecart_Rireki.cfg", Hide)
WAVECART_VIEW(mnuDisp_Wavecart_rmk1_Click, st().data_path / "Wavecart.rmk1", Hide)
WAVECART_VIEW(mnuDisp_Wavecart_rmk2_Click, st().data_path / "Wavecart.rmk2", Hide)
// The look-up log is written whole by each look-up, so there is no open channel to close
// first and a running conversion keeps writing it.
WAVECART_VIEW(mnuDisp_Get_Mng_result_Click, st().input.Get_Mng_result_name, Hide)

#undef WAVECART_VIEW

namespace {

// A display entry that shows one file of the input names that file; its folder is in the
// tips, so a long folder does not widen the menu. With no file (no log open) the entry
// shows its design caption and no tips.
void name_file_entry(QAction* entry, const fs::path* file) {
    const QString path = file ? qs(path_text(*file)) : QString();
    entry->setText(file ? qs(file->filename().string()) : entry->property(kDesignCaption).toString());
    entry->setToolTip(path);
    entry->setStatusTip(path);
}

}  // namespace

void Wavecart::show_written_copies() {
    const InputDescription& in = st().input;
    // No input yet, or a refusal text in its place: no log is open, and no entry may name a
    // file of the log open before.
    const bool open = is_path_text(in.in_name);
    struct Entry {
        QAction* entry;
        const fs::path& file;
        bool copy;  // a zLog copy written beside the log: enabled exactly when it is there
    };
    const Entry entries[] = {
        {mnuDisp_con_n_new, in.out_name_con_n, false},      {mnuDisp_ham_n_new, in.out_name_ham_n, false},
        {mnuDisp_Get_Mng_result, in.Get_Mng_result_name, false}, {mnuDisp_dup, in.dup_name, false},
        {mnuDisp_l2t, in.out_name_l2z_txt, true},            {mnuDisp_l2a, in.out_name_l2z_all, true},
        {mnuDisp_zt2a, in.out_name_zt2a, true},              {mnuDisp_za2t, in.out_name_za2t, true},
        {mnuDisp_log2a, in.out_name_log2a_all, true},
    };
    for (const Entry& e : entries) {
        const bool named = open && !e.file.empty();
        name_file_entry(e.entry, named ? &e.file : nullptr);
        if (e.copy) e.entry->setEnabled(named && gfFileExists(resolve_nocase(e.file)));
    }
}

void Wavecart::cmdDisp_in_Click() {
    guarded(st(), "Private sub cmdDisp_in_Click()", [&] {
        const InputDescription& in = st().input;
        show_in_viewer(*this, in.f_type == "lg8" ? in.ctestwin_out_name : in.in_name, MainWindow::Keep);
    });
}

void Wavecart::cmdDisp_Get_Mng_result_Click() {
    guarded(st(), "Private sub cmdDisp_Get_Mng_result_Click()", [&] { mnuDisp_Get_Mng_result_Click(); });
}

void Wavecart::mnuDisp_con_n_new_Click() {
    guarded(st(), "Private sub mnuDisp_con_n_new_Click()",
            [&] { show_output(*this, st().input.out_name_con_n, true, show_Grid5frm); });
}

void Wavecart::cmdDisp_con_n_new_Click() {
    guarded(st(), "Private sub cmdDisp_con_n_new_Click()",
            [&] { show_output(*this, st().input.out_name_con_n, false, show_Grid5frm); });
}

void Wavecart::mnuDisp_ham_n_new_Click() {
    guarded(st(), "Private sub mnuDisp_ham_n_new_Click()",
            [&] { show_output(*this, st().input.out_name_ham_n, true, show_Grid4frm); });
}

void Wavecart::cmdDisp_ham_n_new_Click() {
    guarded(st(), "Private sub cmdDisp_ham_n_new_Click()",
            [&] { show_output(*this, st().input.out_name_ham_n, false, show_Grid4frm); });
}

// The conversion report: the main window hides first and the settings are written after the
// viewer is up.
void Wavecart::cmdDisp_Henkan_Result_Click() {
    guarded(st(), "Private sub cmdDisp_Henkan_Result_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        s.main.disp_name = s.main.Henkan_Result_name;
        s.main.disp_return_flag = 0;
        hide();
        show_frmDisp(forms());
        ini::ini_write(s);
    });
}

// The zLog ALL copy of a ZLO input, when it has been made.
void Wavecart::mnuDisp_z2a_Click() {
    guarded(st(), "Private sub mnuDisp_z2a_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        ini::ini_write(s);
        s.main.disp_name = s.input.out_name_z2a;
        if (gfFileExists(s.main.disp_name)) show_frmDisp(forms());
    });
}

// Counts the entries of the name master: its lines less the two header lines.
void Wavecart::cmdCount_Click() {
    guarded(st(), "Private sub cmdCount_Click()", [&] {
        AppState& s = st();
        repaint();
        set_fore_qb(lblShori, 9);
        lblShori->setText(QString::fromUtf8("name_mas．txt の件数をカウント中 !!"));
        lblShori->repaint();
        const fs::path master = path_from_cp932(s.settings.name_mas_dir) / "name_mas.txt";
        const long count = CountLines(master) - 2;
        s.main.name_mas_count = count;
        lblShori->setText(QString::fromUtf8("name_mas．txt ：　") + QString::number(count) +
                          QString::fromUtf8("　件"));
        lblShori->repaint();
    });
}

}  // namespace wavecart
