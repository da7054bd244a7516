// The Convert gate and the display group of the main window.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace wavecart {

void Wavecart::chk_go() {
    guarded(st(), "Private sub chk_go()", [&] {
        const auto open = convert_gate(st(), value(Check5), u8(lblShori->text()));
        if (!open) return;
        Toolbar1_Buttons(QString::fromUtf8("変換"))->setEnabled(*open);
        cmdStart->setEnabled(*open);
    });
}

namespace {

// The display group: the input and output viewers' toolbar buttons, menu entries and buttons.
void set_display_group(Wavecart& w, bool on) {
    for (const char* key : {"入力ﾌｧｲﾙ", "contest_n", "hamlog_n", "＊．ｄｕｐ"})
        w.Toolbar1_Buttons(QString::fromUtf8(key))->setEnabled(on);
    w.mnuDisp_in->setEnabled(on);
    w.cmdDisp_in->setEnabled(on);
    w.mnuDisp_con_n_new->setEnabled(on);
    w.mnuDisp_ham_n_new->setEnabled(on);
    w.mnuDisp_dup->setEnabled(on);
    w.cmdDisp_con_n_new->setEnabled(on);
    w.cmdDisp_ham_n_new->setEnabled(on);
}

}  // namespace

void Wavecart::disp_enable_t() {
    guarded(st(), "Private sub disp_enable_t()", [&] { set_display_group(*this, true); });
}

void Wavecart::disp_enable_f() {
    guarded(st(), "Private sub disp_enable_f()", [&] {
        set_display_group(*this, false);
        mnuDisp_log2a->setEnabled(false);
    });
}

void Wavecart::mnuFile_Click() { disp_enable_f(); }

}  // namespace wavecart
