// The main window's commands that open the remarks phrase editor and the mode table.
#include "core/frame/fatal.h"
#include "ui/dialogs/frm_mode.h"
#include "ui/dialogs/frm_rmks_sel.h"
#include "ui/mainwindow/wavecart.h"

#include <QLabel>

namespace wavecart {

void Wavecart::mnuEdit_Rmks_Click() {
    guarded(st(), "Private sub mnuEdit_Rmks_Click()", [&] {
        lblShori->clear();
        forms().get<frmRmks_sel>()->show();
    });
}

void Wavecart::mnuMode_Click() {
    guarded_untraced(st(), [&] { forms().get<frmMode>()->show(); });
}

}  // namespace wavecart
