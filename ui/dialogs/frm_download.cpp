#include "ui/dialogs/frm_download.h"

#include "core/frame/fatal.h"
#include "core/run/required_files.h"
#include "core/web/download.h"
#include "ui/controls.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/size_cap.h"
#include "ui/window_pos.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace wavecart {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
QString u(const std::string& s) { return QString::fromStdString(s); }

// The largest size the window takes, in twips.
constexpr int kMaxWidthTwips = 8730;
constexpr int kMaxHeightTwips = 4760;

constexpr const char* kDone = "完 了";
constexpr const char* kFailed = "失 敗";
constexpr const char* kNoAddress = "アドレスが設定されていません";

// Thrown by the pump when the window was closed during a run: the fetch in progress is
// abandoned and the run ends quietly.
struct RunAbandoned {};

// The busy pointer for as long as a run lasts.
struct BusyPointer {
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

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
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(u(caption), central);
        b->setObjectName(name);
        return b;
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
    Label3 = label("Label3");
    Label6 = label("Label6");
    Label2 = label("Label2");
    const struct {
        QCheckBox* box;
        QLabel* status;
        QLabel* address;
    } left[] = {{Check1, Label1, Label3}, {Check3, Label8, Label6}, {Check2, Label4, Label2}};
    const struct {
        QCheckBox* box;
        QLabel* status;
    } right[] = {{Check5, Label11}, {Check6, Label13}, {Check7, Label15}};
    // A status label only ever shows "完 了" or "失 敗" and is as wide as those from the
    // start, and room to spare goes to the far right, so that no caption moves a box.
    for (QLabel* l : {Label1, Label8, Label4, Label11, Label13, Label15})
        l->setMinimumWidth(std::max(l->fontMetrics().horizontalAdvance(u(kDone)), l->fontMetrics().horizontalAdvance(u(kFailed))));
    grid->setColumnStretch(3, 1);
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(left[r].box, 2 * r, 0);
        grid->addWidget(left[r].status, 2 * r, 1);
        grid->addWidget(right[r].box, 2 * r, 2);
        grid->addWidget(right[r].status, 2 * r, 3);
        grid->addWidget(left[r].address, 2 * r + 1, 0, 1, 4);
    }
    Command1 = button("Command1", "TH505API ．LZH の解凍・DLL のコピー");
    Command3 = button("Command3", "UNLHA32 ．DLL\u3000の解凍・コピー");
    Command2 = button("Command2", "UNZIP32．DLL の解凍・コピー");
    Command4 = button("Command4", "CTY ．dat\u3000の解凍・コピー");
    auto* actions = new QGridLayout;
    actions->addWidget(Command1, 0, 0);
    actions->addWidget(Command3, 0, 1);
    actions->addWidget(Command2, 1, 0);
    actions->addWidget(Command4, 1, 1);

    cmdStart = button("cmdStart", "開\u3000始");
    Label5 = label("Label5");
    set_fore_qb(Label5, 9);
    cmdOK = button("cmdOK", "終\u3000了");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cmdStart);
    bottom->addWidget(Label5, 1);
    bottom->addWidget(cmdOK);

    auto* layout = new QVBoxLayout(central);
    layout->addLayout(grid);
    layout->addLayout(actions);
    layout->addStretch(1);
    layout->addLayout(bottom);
    // The window opens no smaller than its controls need; the scroll area only serves a
    // screen smaller than that.
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(central);
    setCentralWidget(scroll);
    resize(570, 300);
    cap_size_twips(*this, kMaxWidthTwips, kMaxHeightTwips);

    // The logbook's interface library and the two archiver libraries were Windows programs
    // installed from their downloads; here nothing is installed or started.
    for (QWidget* w : std::initializer_list<QWidget*>{Check1, Check2, Check3, Command1, Command2, Command3}) {
        w->setEnabled(false);
        w->setToolTip(u(kNotNeededHere));
    }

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
    on_click(cmdStart, [this] { cmdStart_Click(); });
    on_click(Command4, [this] { Command4_Click(); });
    on_click(cmdOK, [this] { cmdOK_Click(); });
}

void frmDownLoad::show_status(QLabel* status, const std::string& caption, int colour, const std::string& tip) {
    status->setText(u(caption));
    set_fore_qb(status, colour);
    status->setToolTip(u(tip));
}

void frmDownLoad::show_cty_name(const ScrapeResult& r) {
    const std::string index = cty_index_address(st().settings);
    Label2->setText(index.empty() ? QString() : u(index + st().download.cty_zip_name));
    cannot_fetch_[0] = r.outcome == ScrapeResult::Failed || r.outcome == ScrapeResult::Refused ? r.message : std::string();
    const std::string& name = st().download.cty_zip_name;
    Command4->setEnabled(!name.empty() && file_present_nocase(st().strPath, name));
}

void frmDownLoad::show_reasons(const std::array<std::string, 3>& reasons) {
    static constexpr const char* kItems[] = {"CTY ．dat", "ARDX ．dat", "ARRL10 ．dat"};
    std::string text;
    for (size_t i = 0; i < reasons.size(); ++i) {
        if (reasons[i].empty()) continue;
        if (!text.empty()) text += "\n";
        text += std::string(kItems[i]) + "　" + reasons[i];
    }
    show_status(Label5, text, 12);
    grow_to_need();
}

void frmDownLoad::pump() {
    QPointer<frmDownLoad> self(this);
    st().ui.do_events();
    if (!self || !is_loaded() || is_unloading()) throw RunAbandoned{};
}

void frmDownLoad::Form_Load() {
    guarded(st(), "Public Sub Form_Load()", [&] {
        ini::LoadPos_frmDownLoad(st(), *this);
        cmdStart->setEnabled(false);
        if (st().settings.inet_flag != "OK") return;
        if (state_list_address(st().settings, "ardx.dat").empty()) cannot_fetch_[1] = kNoAddress;
        if (state_list_address(st().settings, "arrl10.dat").empty()) cannot_fetch_[2] = kNoAddress;
        show_cty_name(get_cty_dat_name(st(), [this] { st().ui.do_events(); }));
        show_reasons(cannot_fetch_);
    });
}

void frmDownLoad::Check_Click(const char* trace_line) {
    guarded(st(), trace_line, [&] {
        for (QLabel* l : {Label1, Label4, Label8, Label5, Label11, Label13, Label15}) {
            l->clear();
            l->setToolTip({});
        }
        // What keeps an item from being fetched is still so: it stays in view.
        show_reasons(cannot_fetch_);
        bool any = false;
        // A box that cannot serve here counts as unticked.
        for (QCheckBox* b : {Check1, Check2, Check3, Check5, Check6, Check7}) any = any || (b->isEnabled() && value(b) == 1);
        cmdStart->setEnabled(any);
    });
}

void frmDownLoad::cmdStart_Click() {
    guarded(st(), "Private sub cmdStart_Click()", [&] {
        BusyPointer busy;
        for (QLabel* l : {Label1, Label4, Label8, Label11, Label13, Label15}) {
            l->clear();
            l->setToolTip({});
        }
        show_status(Label5, "ﾀﾞｳﾝﾛｰﾄﾞ中...", 9);
        cmdStart->setEnabled(false);
        std::array<std::string, 3> failed;
        int err_count = 0;
        const auto pumped = [this] { pump(); };
        const struct {
            QCheckBox* box;
            QLabel* status;
            QPushButton* action;
            std::function<ItemResult()> fetch;
        } items[] = {
            {Check5, Label11, Command4, [&] { return download_cty_archive(st(), pumped); }},
            {Check6, Label13, nullptr, [&] { return download_state_list(st(), StateList::Ardx, pumped); }},
            {Check7, Label15, nullptr, [&] { return download_state_list(st(), StateList::Arrl10, pumped); }},
        };
        static_assert(std::size(items) == std::tuple_size_v<decltype(failed)>);
        try {
            for (size_t i = 0; i < std::size(items); ++i) {
                const auto& item = items[i];
                if (!item.box->isEnabled() || value(item.box) != 1) continue;
                const ItemResult r = item.fetch();
                if (r.ok) {
                    show_status(item.status, kDone, 9);
                    cannot_fetch_[i].clear();
                    if (item.action) item.action->setEnabled(true);
                } else {
                    st().trace.line(item.box->objectName().toStdString() + ": " + r.reason);
                    show_status(item.status, kFailed, 12, r.reason);
                    failed[i] = r.reason;
                    ++err_count;
                }
                pump();
            }
        } catch (const RunAbandoned&) {
            return;
        }
        // The reasons of the failures stay in view under the error message; after a run
        // without one, what keeps an item from being fetched.
        show_reasons(err_count == 0 ? cannot_fetch_ : failed);
        if (err_count == 0) {
            cmdStart->setEnabled(true);
            return;
        }
        err_disp();
    });
}

void frmDownLoad::err_disp() {
    guarded(st(), "Public Sub err_disp()", [&] {
        st().ui.msgbox(
            "エラーが発生しました。\r\n接続先のアドレス、ファイル名に変更の\r\n可能性があります。確認してから別途、\r\n各自で入手して下さい。",
            vbOKCancel, vbCritical, "\u3000\u3000エラーが発生しました！");
        unload();
    });
}

void frmDownLoad::Command4_Click() {
    guarded_untraced(st(), [&] {
        show_cty_name(get_cty_dat_name(st(), [this] { st().ui.do_events(); }));
        UnZip_cty_zip(st(), st().download.cty_zip_name);
    });
}

bool frmDownLoad::opened_from_menu() const { return st().main.dl_from_menu == "Wavecart"; }

void frmDownLoad::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] {
        if (!opened_from_menu()) {
            // The program ends: a grid editor's unsaved edits are asked about first, and a
            // save that failed keeps it going.
            if (!settle_grid_edits(forms())) return;
            save_position();
            st().ui.end_program(0);
        }
        Forms& f = forms();
        unload();
        f.get<Wavecart>()->show();
    });
}

void frmDownLoad::Form_Unload(int& Cancel) {
    // Opened for missing reference files (by start-up, or by the settings window's OK), the
    // window's close ends the program, once a grid editor's unsaved edits were asked about;
    // a save that failed keeps the window.
    if (!opened_from_menu()) {
        if (!settle_grid_edits(forms())) {
            Cancel = 1;
            return;
        }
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
