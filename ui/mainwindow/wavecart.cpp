#include "ui/mainwindow/wavecart.h"

#include "core/frame/fatal.h"

namespace wavecart {

Wavecart::Wavecart(Forms& forms) : Form(forms, "Wavecart") {}

void Wavecart::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [] {});
}

// The close box: hides the window and unloads every window. Saves nothing.
void Wavecart::Form_Unload(int& Cancel) {
    (void)Cancel;
    hide();
    sFormAllUnload(forms());
}

}  // namespace wavecart
