#include "ui/dialogs/frm_config.h"

#include "core/frame/fatal.h"
#include "ui/dialogs/read_master.h"
#include "ui/window_pos.h"

namespace wavecart {

frmConfig::frmConfig(Forms& forms) : Form(forms, "frmConfig") {
    setWindowTitle(QStringLiteral("［ 環境設定 ］"));
    resize(640, 480);
}

void frmConfig::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [&] {
        ini::LoadPos_frmConfig(st(), *this);
        if (auto* splash = forms().find<read_master>()) splash->unload();
    });
}

void frmConfig::save_position() { ini::SavePos_frmConfig(st(), *this); }

}  // namespace wavecart
