// The QSOBank export of the current input and its display command.
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/run/main_window_rules.h"
#include "core/frame/paths.h"
#include "core/input/adif.h"
#include "core/input/cabrillo.h"
#include "core/input/mdb_log.h"
#include "core/input/qsobank.h"
#include "core/input/rtcl_text.h"
#include "core/input/zlo.h"
#include "core/input/zlog1.h"
#include "core/input/zlog_text.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLabel>

namespace wavecart {

namespace {

// Writes "zlog_1.txt" afresh from the current input with the reader of its type. A type
// without a reader here is refused, so no earlier intermediate log is exported as if it were
// this input's.
void read_input_for_export(AppState& s) {
    InputDescription& in = s.input;
    const std::string& t = in.f_type;
    if (t == "zlo") {
        read_zlo(s);
    } else if (t == "all" || t == "txt") {
        in.kind.assign(1, t == "all" ? 'A' : 'T');
        read_zlog_text(s);
    } else if (t == "log") {
        if (in.rtcl_layout_choice == "old")
            henkan_log_2_t_old(s);
        else
            henkan_log_2_t_new(s);
    } else if (t == "lg8") {
        a_2_t(s);  // reads the converter's ALL file
    } else if (t == "cbr") {
        henkan_cbr_2_t(s);
    } else if (t == "adi") {
        henkan_adi_2_t(s);
    } else if (t == "mdb") {
        henkan_mdb_2_t(s);
    } else {
        throw InputError(path_text(in.in_name), 0, "この入力ファイルは QSOBank に書き出せません。");
    }
}

}  // namespace

void Wavecart::mnuQSOBank_Click() {
    guarded(st(), "Private sub mnuQSOBank_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        if (!is_path_text(s.input.in_name)) return;  // no input chosen
        read_input_for_export(s);
        // The document's times are UTC; a log kept in JST is converted.
        write_qsobank_xml(zlog1_path(s), qsobank_path(s), s.settings.Option2 == "1");
        lblShori->setText(QString::fromUtf8("　変 換 終 了"));
        mnuDisp_QSOBank->setEnabled(true);
        update();
    });
}

void Wavecart::mnuDisp_QSOBank_Click() {
    guarded(st(), "Private sub mnuDisp_QSOBank_Click()", [&] {
        AppState& s = st();
        lblShori->clear();
        s.main.disp_name = qsobank_path(s);
        if (!gfFileExists(s.main.disp_name)) return;
        show_frmDisp(forms());
        lblShori->clear();
    });
}

}  // namespace wavecart
