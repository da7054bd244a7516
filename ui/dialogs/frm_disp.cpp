/*
 * Supplies what ConverterViewer leaves open for the main window's viewer: the file, the caption,
 * the saved position and the window to return to.
 */
#include "ui/dialogs/frm_disp.h"

#include "core/frame/paths.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

namespace wavecart {

frmDisp::frmDisp(Forms& forms)
    : ConverterViewer(forms, "frmDisp", "", "メイン画面", kDispMaxWidth, kDispMaxHeight) {
    setWindowTitle(QString::fromUtf8("表示"));
}

// The base calls this before file_shown, so caption and rows come from one name even if disp_name
// changes later.
void frmDisp::loading() { file_ = st().main.disp_name; }

fs::path frmDisp::file_shown() const { return file_; }

QString frmDisp::caption_for(const fs::path& file) const {
    const std::string in = st().input.in_name.empty() ? std::string() : path_text(st().input.in_name);
    return qs("in : " + in + "        out: " + path_text(file));
}

void frmDisp::load_position() { ini::LoadPos_frmDisp(st(), *this); }
void frmDisp::save_position() { ini::SavePos_frmDisp(st(), *this); }

void frmDisp::Form_Unload(int& Cancel) {
    (void)Cancel;
    if (st().main.disp_return_flag != 0) return;
    // Back to the main window, unless it is closing and takes the viewer along.
    Wavecart* main = forms().find<Wavecart>();
    if (main && main->is_unloading()) return;
    if (!main) main = forms().get<Wavecart>();
    main->show();
    main->raise();
    main->activateWindow();
}

void show_frmDisp(Forms& forms, QWidget* owner) {
    // Has to be asked before get, after which a new viewer looks like an open one.
    const bool was_open = forms.is_loaded<frmDisp>();
    frmDisp* v = forms.get<frmDisp>();
    if (owner && !was_open) {
        // Qt::Window keeps the viewer a window of its own inside the ownership; setParent also
        // hides it, so show must follow.
        v->setParent(owner, v->windowFlags() | Qt::Window);
    }
    v->show();
    v->raise();
    v->activateWindow();
}

}  // namespace wavecart
