/*
 * Edits the mode conversion rows held in st().settings.mode. Form_Load copies them into the
 * controls, and from then on each edit goes straight back to the settings in memory through
 * Text_Change or Check_Click. Command2_Click gathers the rows once more and writes the settings
 * file; Command1_Click only stores the window position and closes, so unsaved edits stay in
 * memory. Rows count from 1 in the control names and methods but from 0 in the vectors and the
 * settings, hence the i - 1 throughout.
 */
#include "ui/dialogs/frm_mode.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/settings/ini.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace wavecart {

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
}  // namespace

frmMode::frmMode(Forms& forms) : Form(forms, "frmMode") {
    setWindowTitle(u(" Mode 変換テーブル"));
    auto* central = new QWidget;
    auto* grid = new QGridLayout;
    for (int i = 1; i <= kRows; ++i) {
        const QString n = QString::number(i);
        auto* check = new QCheckBox(u("変換する"), central);
        check->setObjectName("Check" + n);
        // Check(i) and Text(i, member) look up by position, so each pass must append exactly one
        // entry to checks_ and one to texts_, in row order.
        checks_.push_back(check);
        auto texts = std::make_unique<ControlArray<QLineEdit>>("Text" + n);
        QLineEdit* from = texts->add(0, new QLineEdit(central));
        QLineEdit* to = texts->add(1, new QLineEdit(central));
        texts_.push_back(std::move(texts));
        auto* arrow = new QLabel("--->", central);
        arrow->setObjectName("Label" + n);
        grid->addWidget(check, i - 1, 0);
        grid->addWidget(from, i - 1, 1);
        grid->addWidget(arrow, i - 1, 2);
        grid->addWidget(to, i - 1, 3);
        // The row number is captured by value, because the handlers run long after the loop
        // variable is gone.
        on_click(check, [this, i] { Check_Click(i); });
        on_change(from, [this, i] { Text_Change(i, 0); });
        on_change(to, [this, i] { Text_Change(i, 1); });
    }
    Label11 = new QLabel(u("この変換テーブルは最優先で変換する。"), central);
    Label11->setObjectName("Label11");
    Command2 = new QPushButton(u("保\u3000存"), central);
    Command2->setObjectName("Command2");
    Command1 = new QPushButton(u("戻\u3000る"), central);
    Command1->setObjectName("Command1");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addStretch(1);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addWidget(Label11);
    layout->addLayout(buttons);
    setCentralWidget(central);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

frmMode::~frmMode() = default;

// The rows come from the settings in memory: the working settings file is not read again,
// so main-window settings not yet written stay as they are.
void frmMode::Form_Load() {
    guarded_untraced(st(), [&] {
        ini::LoadPos_frmMode(st(), *this);
        const auto& rows = st().settings.mode;
        for (int i = 1; i <= kRows; ++i) {
            // Only the exact text "1" switches a row on; an empty or other value loads as off.
            const bool on = rows[i - 1].mode_chk == "1";
            set_value(Check(i), on ? 1 : 0);
            set_fore_qb(Check(i), on ? 9 : 0);
        }
        for (int i = 1; i <= kRows; ++i) {
            // A copy, not a reference: filling a box can run Text_Change, which writes to this
            // same settings row.
            const ModeRow row = rows[i - 1];
            set_text(Text(i, 0), q(row.mode_0_txt));
            set_text(Text(i, 1), q(row.mode_1_txt));
        }
    });
}

void frmMode::Text_Change(int i, int member) {
    guarded_untraced(st(), [&] {
        ModeRow& row = st().settings.mode[i - 1];
        // Settings text is CP932 while the controls hold Unicode, so it is converted on each
        // change.
        const std::string text = utf8_to_cp932(Text(i, member)->text().toStdString());
        (member == 0 ? row.mode_0_txt : row.mode_1_txt) = text;
    });
}

void frmMode::Check_Click(int i) {
    guarded_untraced(st(), [&] {
        const bool on = value(Check(i)) == 1;
        set_fore_qb(Check(i), on ? 9 : 0);
        st().settings.mode[i - 1].mode_chk = on ? "1" : "0";
    });
}

void frmMode::Command2_Click() {
    guarded_untraced(st(), [&] {
        for (int i = 1; i <= kRows; ++i) {
            // Takes all three values from the controls again, so what is written matches what is
            // shown whichever handlers have run.
            ModeRow& row = st().settings.mode[i - 1];
            row.mode_0_txt = utf8_to_cp932(Text(i, 0)->text().toStdString());
            row.mode_1_txt = utf8_to_cp932(Text(i, 1)->text().toStdString());
            row.mode_chk = value(Check(i)) == 1 ? "1" : "0";
        }
        ini::ini_write(st());
    });
}

void frmMode::Command1_Click() {
    guarded_untraced(st(), [&] {
        // The position is stored before unload, while the window still has one.
        ini::SavePos_frmMode(st(), *this);
        unload();
    });
}

}  // namespace wavecart
