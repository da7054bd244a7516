/*
 * Keeps two lists of remark phrases, one per side, and hands a chosen phrase of each to the main
 * window. load_side fills a list from its file, and List_Click makes the current phrase the pick
 * and copies it to the box below. The pick lives in the main state, apart from the box: insert and
 * copy read the box, while OK reads the pick. Insert, delete and copy change only the lists;
 * cmdOK_Click writes them to the files and cmdBack_Click drops the changes. Signals are blocked
 * wherever a list change must not count as a pick.
 */
#include "ui/dialogs/frm_rmks_sel.h"

#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/frame/ui.h"
#include "core/settings/remarks_history.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/size_cap.h"
#include "ui/window_pos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <system_error>

namespace wavecart {

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
// State and files hold CP932 and the controls Unicode; q and sj are the two directions.
std::string sj(const QString& text) { return utf8_to_cp932(text.toStdString()); }

// At 96 DPI these come to 497 and 493 pixels, a little above the opening size of 489 by 459.
constexpr int kMaxWidthTwips = 7455;
constexpr int kMaxHeightTwips = 7395;

// Callers pass 1 or 2; any other number would fall through to the second file.
const char* file_name(int side) { return side == 1 ? "Wavecart.rmk1" : "Wavecart.rmk2"; }

}  // namespace

frmRmks_sel::frmRmks_sel(Forms& forms) : Form(forms, "frmRmks_sel") {
    setWindowTitle(u("　Ｒｍｋｓ　履歴の選択・指定、編集、削除"));
    auto* central = new QWidget;
    auto make_label = [&](const char* name, const char* caption) {
        auto* l = new QLabel(u(caption), central);
        l->setObjectName(name);
        return l;
    };
    auto make_button = [&](const char* name, const char* caption, const char* tip) {
        auto* b = new QPushButton(u(caption), central);
        b->setObjectName(name);
        b->setToolTip(u(tip));
        return b;
    };
    Label1 = make_label("Label1", "Ｒｅｍａｒｋｓ　１");
    Label2 = make_label("Label2", "Ｒｅｍａｒｋｓ　２");
    Label3 = make_label("Label3", "");
    set_fore(Label3, QColor(192, 0, 0));
    List1 = new QListWidget(central);
    List1->setObjectName("List1");
    List2 = new QListWidget(central);
    List2->setObjectName("List2");
    txtRmks1 = new QLineEdit(central);
    txtRmks1->setObjectName("txtRmks1");
    txtRmks2 = new QLineEdit(central);
    txtRmks2->setObjectName("txtRmks2");
    cmdIns_1 = make_button("cmdIns_1", "挿入", "記入欄の内容をＲｍｋ１の履歴に追加登録します。");
    cmdIns_2 = make_button("cmdIns_2", "挿入", "記入欄の内容をＲｍｋ２の履歴に追加登録します。");
    cmdDel_1 = make_button("cmdDel_1", "削除", "Ｒｍｋｓ１の履歴より削除します。");
    cmdDel_2 = make_button("cmdDel_2", "削除", "Ｒｍｋｓ２の履歴より削除します。");
    cmdCan_1 = make_button("cmdCan_1", "選択履歴の取消", "選択したものを取り消します。");
    cmdCan_2 = make_button("cmdCan_2", "選択履歴の取消", "選択したものを取り消します。");
    cmd1to2 = make_button("cmd1to2", "1 -> 2", "Ｒｍｋ１からＲｍｋｓ２に複写します。");
    cmd2to1 = make_button("cmd2to1", "1 <- 2", "Ｒｍｋ２からＲｍｋｓ１に複写します。");
    cmdOK = make_button("cmdOK", "Ｏ  Ｋ",
                        "現在の内容を保存します。　下段に表示されている内容が有ればメイン画面に転記されます。");
    cmdBack = make_button("cmdBack", "戻 る", "メイン画面に戻ります。 メイン画面にＲｍｋｓは転記されません。");

    auto* grid = new QGridLayout(central);
    grid->addWidget(Label1, 0, 0, 1, 4);
    grid->addWidget(Label2, 0, 4, 1, 4);
    grid->addWidget(List1, 1, 0, 1, 4);
    grid->addWidget(List2, 1, 4, 1, 4);
    grid->addWidget(txtRmks1, 2, 0, 1, 4);
    grid->addWidget(txtRmks2, 2, 4, 1, 4);
    grid->addWidget(cmdCan_1, 3, 0, 1, 2);
    grid->addWidget(cmdOK, 3, 2, 1, 2);
    grid->addWidget(cmdBack, 3, 4, 1, 2);
    grid->addWidget(cmdCan_2, 3, 6, 1, 2);
    grid->addWidget(cmdIns_1, 4, 0);
    grid->addWidget(cmdDel_1, 4, 1);
    grid->addWidget(cmd1to2, 4, 2, 1, 2);
    grid->addWidget(cmd2to1, 4, 4, 1, 2);
    grid->addWidget(cmdIns_2, 4, 6);
    grid->addWidget(cmdDel_2, 4, 7);
    grid->addWidget(Label3, 5, 0, 1, 8);
    setCentralWidget(central);
    resize(489, 459);
    cap_size_twips(*this, kMaxWidthTwips, kMaxHeightTwips);

    // Both signals are needed. currentRowChanged covers the keyboard but is not sent for a click
    // on the phrase that is already current, as when it is picked again after a cancel;
    // itemClicked covers that. A click on another phrase may run List_Click twice, with the same
    // result.
    for (int side : {1, 2}) {
        connect(list(side), &QListWidget::itemClicked, this, [this, side] { List_Click(side); });
        connect(list(side), &QListWidget::currentRowChanged, this, [this, side](int row) {
            if (row >= 0) List_Click(side);
        });
    }
    connect(cmdIns_1, &QPushButton::clicked, this, [this] { cmdIns_Click(1); });
    connect(cmdIns_2, &QPushButton::clicked, this, [this] { cmdIns_Click(2); });
    connect(cmdDel_1, &QPushButton::clicked, this, [this] { cmdDel_Click(1); });
    connect(cmdDel_2, &QPushButton::clicked, this, [this] { cmdDel_Click(2); });
    connect(cmdCan_1, &QPushButton::clicked, this, [this] { cmdCan_Click(1); });
    connect(cmdCan_2, &QPushButton::clicked, this, [this] { cmdCan_Click(2); });
    connect(cmd1to2, &QPushButton::clicked, this, [this] { cmd1to2_Click(); });
    connect(cmd2to1, &QPushButton::clicked, this, [this] { cmd2to1_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
}

// Returns a reference into the main state, so assigning to or clearing pick(side) changes that
// state directly.
std::string& frmRmks_sel::pick(int side) const {
    return side == 1 ? st().main.Rmks1_comment_edit : st().main.Rmks2_comment_edit;
}

void frmRmks_sel::Form_Load() {
    guarded(st(), "Public Sub Form_Load()", [&] {
        ini::LoadPos_frmRmks_sel(st(), *this);
        // Nothing is picked at opening: OK hands over only what is picked in this window.
        pick(1).clear();
        pick(2).clear();
        // The sides are loaded after the picks are cleared, and load_side blocks the list signals,
        // so the picks are still empty when the window appears.
        load_side(1);
        load_side(2);
        Label3->setText(u("リスト項目は全てを削除しないで下さい。 　　　    リストから項目を選択して下さい｡ "));
    });
}

// A file that cannot be used is reported and its list opens empty; the program goes on.
void frmRmks_sel::load_side(int side) {
    RmkList read = read_rmk_list(st().data_path / file_name(side));
    QListWidget* l = list(side);
    // Blocks what the list itself emits, so List_Click does not run during the refill; its model
    // is a separate object and still updates the view.
    QSignalBlocker block(l);
    l->clear();
    if (!read.problem.empty())
        st().ui.msgbox(read.problem + SJ("\r\n\r\nリストを空にして開きます。"), vbOKOnly, vbExclamation,
                       kProgramTitle);
    for (const auto& phrase : read.phrases) l->addItem(q(phrase));
    // No phrase is current. Set through the view, the empty current index also keeps the
    // list from making its first phrase current (and so picking it) when it takes the focus
    // as the window opens.
    l->setCurrentIndex(QModelIndex());
    box(side)->clear();
}

void frmRmks_sel::List_Click(int side) {
    guarded(st(), "Private sub List" + std::to_string(side) + "_Click()", [&] {
        QListWidgetItem* item = list(side)->currentItem();
        if (!item) return;
        pick(side) = sj(item->text());
        set_fore_qb(box(side), 0);
        // Filled from the pick rather than from the item, so the box shows the phrase as it came
        // through the conversion to CP932.
        box(side)->setText(q(pick(side)));
    });
}

void frmRmks_sel::cmdCan_Click(int side) {
    guarded(st(), "Private sub cmdCan_" + std::to_string(side) + "_Click()", [&] {
        // The phrase stays current in its list, so it still marks the place for an insert, and a
        // click on it picks it again.
        pick(side).clear();
        box(side)->clear();
    });
}

void frmRmks_sel::cmdDel_Click(int side) {
    guarded(st(), "Private sub cmdDel_" + std::to_string(side) + "_Click()", [&] {
        QListWidget* l = list(side);
        const int row = l->currentRow();
        if (row < 0) return;
        {
            // Removing the current phrase makes a neighbour current, which would pick that one
            // unasked. Signals stay blocked until the row is set to -1, so each further delete
            // needs a fresh selection.
            QSignalBlocker block(l);
            delete l->takeItem(row);
            l->setCurrentRow(-1);
        }
        pick(side).clear();
        box(side)->clear();
    });
}

void frmRmks_sel::cmdIns_Click(int side) {
    guarded(st(), "Private sub cmdIns_" + std::to_string(side) + "_Click()", [&] {
        QListWidget* l = list(side);
        const int row = l->currentRow();
        // An insert needs a current phrase to go before, so an empty list takes nothing here;
        // copy_across can start one.
        if (row < 0 || box(side)->text().isEmpty()) return;
        QSignalBlocker block(l);
        l->insertItem(row, box(side)->text());
        // Keeps the same phrase current: with A, B and B current, inserting X gives A, X, B and
        // the row moves from 1 to 2. As signals are blocked, the pick and the box do not change.
        l->setCurrentRow(row + 1);
    });
}

// Copies the text box of side `from` into the other list before its selected phrase; with
// nothing selected there its first phrase is picked first; an empty list takes it as its
// first phrase.
void frmRmks_sel::copy_across(int from) {
    // 3 - from turns 1 into 2 and 2 into 1.
    const int to = 3 - from;
    const QString text = box(from)->text();
    if (text.isEmpty()) return;
    QListWidget* l = list(to);
    // Stands before the blocker on purpose: this selection runs List_Click, which picks the first
    // phrase and fills the box on the receiving side.
    if (l->currentRow() < 0 && l->count() > 0) l->setCurrentRow(0);
    // In an empty list the current row is -1, which max raises to 0. With P, Q and nothing
    // selected, P is picked, X goes in at row 0 and the list reads X, P, Q with P still current at
    // row 1. After a copy into an empty list the count is 1 and there is no row 1 to move to.
    const int row = std::max(l->currentRow(), 0);
    QSignalBlocker block(l);
    l->insertItem(row, text);
    if (l->count() > 1) l->setCurrentRow(row + 1);
}

void frmRmks_sel::cmd1to2_Click() {
    guarded(st(), "Private sub cmd1to2_Click()", [&] { copy_across(1); });
}

void frmRmks_sel::cmd2to1_Click() {
    guarded(st(), "Private sub cmd2to1_Click()", [&] { copy_across(2); });
}

void frmRmks_sel::save_rmks() {
    guarded(st(), "Public Sub save_rmks()", [&] {
        for (int side : {1, 2}) {
            std::vector<std::string> phrases;
            QListWidget* l = list(side);
            // The phrases are taken in list order, so the place chosen for an insert is also its
            // place in the file.
            for (int i = 0; i < l->count(); ++i) phrases.push_back(sj(l->item(i)->text()));
            // Side 1 is written trimmed, side 2 as it stands.
            write_rmk_list(st().data_path / file_name(side), phrases, side == 1);
        }
    });
}

void frmRmks_sel::delete_work_file() {
    // The error_code form keeps a missing or locked file from throwing, which would stop OK or
    // Back before the window closes.
    std::error_code ec;
    fs::remove(st().data_path / "Wavecart.001", ec);
}

void frmRmks_sel::cmdOK_Click() {
    guarded(st(), "Private Sub cmdOK_Click()", [&] {
        delete_work_file();
        // A side with a pick hands it to the main window; a side without keeps the box's text.
        if (Wavecart* w = forms().find<Wavecart>()) {
            for (int side : {1, 2})
                if (!pick(side).empty()) set_text(side == 1 ? w->txtRmks1 : w->txtRmks2, q(pick(side)));
        }
        // Stands outside the test for the main window, so both lists are saved even when that
        // window is not found.
        save_rmks();
        unload();
    });
}

void frmRmks_sel::cmdBack_Click() {
    guarded(st(), "Private sub cmdBack_Click()", [&] {
        // The main window's comments stay as they are: nothing is handed back.
        delete_work_file();
        // save_rmks is not called on this way out, so phrases inserted or deleted since opening do
        // not reach the files.
        unload();
    });
}

void frmRmks_sel::save_position() { ini::SavePos_frmRmks_sel(st(), *this); }

}  // namespace wavecart
