// The main window's two RTCL version 4 converter entries: the main window makes way for
// the converter window, which shows it again when it is left.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/fatal.h"
#include "ui/dialogs/frm_rtcl_v4.h"

#include <string_view>

namespace wavecart {

namespace {

void hand_over_to_converter(Wavecart& w, std::string_view trace_line) {
    guarded(w.st(), trace_line, [&] {
        Forms& forms = w.forms();
        // Unloading the main window unloads every window of the program.
        if (!w.unload()) return;
        forms.get<frmRTCL_v4>()->show();
    });
}

}  // namespace

void Wavecart::mnu_rtcl_new4_Click() { hand_over_to_converter(*this, "Private sub mnu_rtcl_new4_Click()"); }

void Wavecart::mnu_rtcl_new430_Click() { hand_over_to_converter(*this, "Private sub mnu_rtcl_new430_Click()"); }

}  // namespace wavecart
