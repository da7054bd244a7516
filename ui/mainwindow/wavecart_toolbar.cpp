// The toolbar, the saved-settings command, the orderly end and the emergency stop.
#include "core/frame/fatal.h"
#include "core/run/program_end.h"
#include "core/settings/ini.h"
#include "ui/controls.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/window_pos.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>

namespace wavecart {

namespace {

void show_ini_saved(Wavecart& w) {
    set_fore_qb(w.lblShori, 9);
    w.lblShori->setText(QString::fromUtf8("\u3000ini 作成完了"));
}

}  // namespace

// Runs the command of the clicked button's key; a key that names no command does nothing.
void Wavecart::Toolbar1_ButtonClick(const QString& key) {
    auto is = [&key](const char* k) { return key == QString::fromUtf8(k); };
    // The two open commands enable the input-time frame themselves, and put it back as it was
    // when the chosen log cannot be read.
    if (is("開く")) {
        mnuOpen_all_txt_set_Click();
    } else if (is("開 z")) {
        mnuOpen_z_set_Click();
    } else if (is("変換")) {
        cmdStart_Click();
    } else if (is("ini 作成")) {
        show_ini_saved(*this);
        ini::ini_write_new(st());
    } else if (is("入力ﾌｧｲﾙ")) {
        mnuDisp_in_Click();
    } else if (is("z2a作成")) {
        makeIni_Click();
        mnuMake_z2a_Click();
    } else if (is("z2a表示")) {
        ini::ini_write(st());
        mnuDisp_z2a_Click();
    } else if (is("contest_n")) {
        ini::ini_write(st());
        mnuDisp_con_n_new_Click();
    } else if (is("hamlog_n")) {
        ini::ini_write(st());
        mnuDisp_ham_n_new_Click();
    } else if (is("＊．ｄｕｐ")) {
        ini::ini_write(st());
        mnuDisp_dup_Click();
    } else if (is("終了")) {
        End_Shori_0();
    }
}

// Writes the saved set Wavecart_new.ini that the next start reads.
void Wavecart::makeIni_Click() {
    guarded(st(), "Private sub makeIni_Click()", [&] {
        ini::ini_write_new(st());
        show_ini_saved(*this);
    });
}

void Wavecart::End_Shori_0() {
    bool ends = true;
    guarded(st(), "Private sub End_Shori_0()", [&] {
        if (!settle_grid_edits(forms())) {
            ends = false;
            return;
        }
        ini::SavePos_Wavecart(st(), *this);
        ini::ini_write(st());
        set_fore_qb(lblShori, 2);
        lblShori->setText(QString::fromUtf8("\u3000\u3000\u3000\u3000\u3000終了処理中．．．．．．"));
        repaint();
        End_Shori(st());
    });
    // The end procedure does not come back; a fault on the way ended the program as well.
    if (ends) st().ui.end_program(0);
}

// Ends the program at once, saving nothing but what the user asks to keep of a grid editor's
// unsaved edits. Every settings and output file is written whole or not at all, so stopping
// never leaves a half-written file behind.
void Wavecart::cmdStop_Click() {
    QCoreApplication::processEvents();
    if (!settle_grid_edits(forms())) return;
    st().ui.end_program(0);
}

}  // namespace wavecart
