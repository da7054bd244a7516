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

// An empty answer from convert_gate leaves both controls as they are. Otherwise the toolbar button
// and cmdStart get the same state, so the two ways to start a conversion stay in step.
void Wavecart::chk_go() {
    guarded(st(), "Private sub chk_go()", [&] {
        const auto open = convert_gate(st(), value(Check5), u8(lblShori->text()));
        if (!open) return;
        Toolbar1_Buttons(QString::fromUtf8("変換"))->setEnabled(*open);
        cmdStart->setEnabled(*open);
    });
}

// The list mixes menu actions, buttons and toolbar entries, which share only QObject, so its
// callers switch them through the "enabled" property.
std::vector<QObject*> Wavecart::display_group() {
    std::vector<QObject*> out;
    for (const char* key : {"入力ﾌｧｲﾙ", "contest_n", "hamlog_n", "＊．ｄｕｐ"}) out.push_back(Toolbar1_Buttons(QString::fromUtf8(key)));
    for (QObject* o : std::initializer_list<QObject*>{mnuDisp_in, cmdDisp_in, mnuDisp_con_n_new, mnuDisp_ham_n_new,
                                                      mnuDisp_dup, cmdDisp_con_n_new, cmdDisp_ham_n_new})
        out.push_back(o);
    return out;
}

// Adds the one entry that is turned off with the group but not turned on with it: disp_enable_t
// leaves mnuDisp_log2a to show_written_copies, which enables it only when its file is there.
std::vector<QObject*> Wavecart::display_commands() {
    std::vector<QObject*> out = display_group();
    out.push_back(mnuDisp_log2a);
    return out;
}

void Wavecart::disp_enable_t() {
    guarded(st(), "Private sub disp_enable_t()", [&] {
        for (QObject* o : display_group()) o->setProperty("enabled", true);
    });
}

void Wavecart::disp_enable_f() {
    guarded(st(), "Private sub disp_enable_f()", [&] {
        for (QObject* o : display_commands()) o->setProperty("enabled", false);
    });
}

// The states are taken before disp_enable_f overwrites them; the other way round the snapshot
// would hold every entry as off.
void Wavecart::mnuFile_Click() {
    display_before_file_menu_ = EnabledStates(display_commands());
    disp_enable_f();
}

void Wavecart::mnuFile_closed() {
    // Queued: a command chosen in the menu runs after the menu has closed, and takes the
    // states first.
    QMetaObject::invokeMethod(this, [this] { display_before_file_menu_.reset(); }, Qt::QueuedConnection);
}

}  // namespace wavecart
