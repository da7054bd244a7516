#include "ui/frame/startup_windows.h"

#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/read_master.h"
#include "ui/mainwindow/wavecart.h"

namespace wavecart {

void connect_windows(Forms& forms) {
    Windows& w = forms.st().windows;
    w.show_read_master = [&forms] { forms.get<read_master>()->show(); };
    w.show_frmConfig = [&forms] { forms.get<frmConfig>()->show(); };
    w.show_Wavecart = [&forms] {
        forms.get<Wavecart>()->show();
        // The splash goes once the main window stands (a no-op when it went already).
        if (auto* splash = forms.find<read_master>()) splash->unload();
    };
}

}  // namespace wavecart
