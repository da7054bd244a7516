/*
 * Puts the real windows behind the callbacks that the start-up calls through the shared
 * application state. Each callback captures the window registry by reference, so the registry has
 * to outlive them. Callbacks that work on the main window's controls use get(), which creates and
 * loads the window first when needed; the two unload callbacks use find() and do nothing for a
 * window that is not loaded.
 */
#include "ui/frame/startup_windows.h"

#include "ui/controls.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_download.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/dialogs/read_master.h"
#include "ui/mainwindow/wavecart.h"

#include <QLabel>
#include <QPushButton>

namespace wavecart {

void connect_windows(Forms& forms) {
    Windows& w = forms.st().windows;
    w.show_read_master = [&forms] { forms.get<read_master>()->show(); };
    w.show_frmConfig = [&forms] { forms.get<frmConfig>()->show(); };
    // Showing comes before unloading so that the registry still holds a window when the splash
    // leaves it.
    w.show_Wavecart = [&forms] {
        forms.get<Wavecart>()->show();
        // The splash goes once the main window stands (a no-op when it went already).
        if (auto* splash = forms.find<read_master>()) splash->unload();
    };

    w.unload_read_master = [&forms] {
        if (auto* splash = forms.find<read_master>()) splash->unload();
    };
    w.unload_Wavecart = [&forms] {
        if (auto* main = forms.find<Wavecart>()) main->unload();
    };
    w.disp_hdb_name = [&forms] { forms.get<Wavecart>()->disp_hdb_name(); };
    w.mark_hdb_missing = [&forms] {
        Wavecart* main = forms.get<Wavecart>();
        set_fore_qb(main->Option01(0), 8);
        main->lblH_r->setText(QString::fromUtf8("なし"));
    };
    w.chk_disp_top_sstab = [&forms] { forms.get<Wavecart>()->chk_disp_top_sstab(); };
    w.set_Option5 = [&forms] { forms.get<Wavecart>()->set_Option5(); };
    w.set_prov_same_dir = [&forms] {
        Wavecart* main = forms.get<Wavecart>();
        main->cmdSetMas_mas->setText(QString::fromUtf8("Master ファイルの指定"));
        main->cmdSetMas_dat->setVisible(false);
    };
    w.show_frmDownLoad_needed = [&forms] { frmDownLoad::show_for_needed_files(forms); };

    // An end the user cannot refuse asks about the grid editors' unsaved edits first.
    forms.st().ask_before_forced_end = [&forms] { settle_grid_edits_at_end(forms); };
}

}  // namespace wavecart
