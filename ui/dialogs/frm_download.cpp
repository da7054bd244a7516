#include "ui/dialogs/frm_download.h"

#include "core/frame/fatal.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/window_pos.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace wavecart {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// The largest size the window takes, in twips.
constexpr int kMaxWidthTwips = 8730;
constexpr int kMaxHeightTwips = 4760;

}  // namespace

frmDownLoad::frmDownLoad(Forms& forms) : Form(forms, "frmDownLoad") {
    setWindowTitle(u("ファイルのダウンロード"));
    auto* central = new QWidget;
    auto* grid = new QGridLayout;
    auto box = [&](const char* name, const char* caption) {
        auto* b = new QCheckBox(u(caption), central);
        b->setObjectName(name);
        return b;
    };
    auto label = [&](const char* name) {
        auto* l = new QLabel(central);
        l->setObjectName(name);
        return l;
    };
    Check1 = box("Check1", "THDLL2VB ．DLL\u3000のダウンロード");
    Check3 = box("Check3", "UNLHA32 ．DLL\u3000のダウンロード");
    Check2 = box("Check2", "UNZIP32 ．DLL\u3000のダウンロード");
    Check5 = box("Check5", "CTY ．dat\u3000のダウンロード");
    Check6 = box("Check6", "ARDX ．dat\u3000のダウンロード");
    Check7 = box("Check7", "ARRL10 ．dat\u3000のダウンロード");
    Label1 = label("Label1");
    Label8 = label("Label8");
    Label4 = label("Label4");
    Label11 = label("Label11");
    Label13 = label("Label13");
    Label15 = label("Label15");
    const struct {
        QCheckBox* box;
        QLabel* status;
    } left[] = {{Check1, Label1}, {Check3, Label8}, {Check2, Label4}},
      right[] = {{Check5, Label11}, {Check6, Label13}, {Check7, Label15}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(left[r].box, r, 0);
        grid->addWidget(left[r].status, r, 1);
        grid->addWidget(right[r].box, r, 2);
        grid->addWidget(right[r].status, r, 3);
    }

    cmdStart = new QPushButton(u("開\u3000始"), central);
    cmdStart->setObjectName("cmdStart");
    Label5 = new QLabel(central);
    Label5->setObjectName("Label5");
    set_fore_qb(Label5, 9);
    cmdOK = new QPushButton(u("終\u3000了"), central);
    cmdOK->setObjectName("cmdOK");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdStart);
    bottom->addWidget(Label5, 1);
    bottom->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addLayout(bottom);
    // The controls scroll inside the window, so that a stored size smaller than the
    // controls need is kept as it was.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    resize(570, 250);
    const double dx = logicalDpiX() > 0 ? logicalDpiX() : 96;
    const double dy = logicalDpiY() > 0 ? logicalDpiY() : 96;
    setMaximumSize(static_cast<int>(kMaxWidthTwips * dx / 1440), static_cast<int>(kMaxHeightTwips * dy / 1440));

    const struct {
        QCheckBox* box;
        const char* trace;
    } boxes[] = {{Check1, "Private sub Check1_Click()"}, {Check2, "Private sub Check2_Click()"},
                 {Check3, "Private sub Check3_Click()"}, {Check5, "Private sub Check5_Click()"},
                 {Check6, "Private sub Check6_Click()"}, {Check7, "Private sub Check7_Click()"}};
    for (const auto& b : boxes) {
        const char* trace = b.trace;
        on_click(b.box, [this, trace] { Check_Click(trace); });
    }
    on_click(cmdOK, [this] { cmdOK_Click(); });
}

void frmDownLoad::Form_Load() {
    guarded(st(), "Public Sub Form_Load()", [&] {
        ini::LoadPos_frmDownLoad(st(), *this);
        cmdStart->setEnabled(false);
    });
}

void frmDownLoad::Check_Click(const char* trace_line) {
    guarded(st(), trace_line, [&] {
        for (QLabel* l : {Label1, Label4, Label8, Label5, Label11, Label13, Label15}) l->clear();
        bool any = false;
        for (QCheckBox* b : {Check1, Check2, Check3, Check5, Check6, Check7}) any = any || value(b) == 1;
        cmdStart->setEnabled(any);
    });
}

bool frmDownLoad::opened_from_menu() const { return st().main.dl_from_menu == "Wavecart"; }

void frmDownLoad::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] {
        if (!opened_from_menu()) {
            save_position();
            st().ui.end_program(0);
        }
        Forms& f = forms();
        unload();
        f.get<Wavecart>()->show();
    });
}

void frmDownLoad::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Opened by start-up for missing reference files, the window is all the program shows.
    if (!opened_from_menu()) {
        save_position();
        st().ui.end_program(0);
    }
}

void frmDownLoad::save_position() { ini::SavePos_frmDownLoad(st(), *this); }

void frmDownLoad::show_for_needed_files(Forms& forms) {
    frmDownLoad* w = forms.get<frmDownLoad>();
    for (QCheckBox* b : {w->Check2, w->Check5, w->Check6, w->Check7}) set_value(b, 1);
    w->show();
}

}  // namespace wavecart
