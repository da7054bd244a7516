/*
 * Lets the user choose a width for each remarks item and turns the choices into width strings for
 * the main window's positions. Form_Load fills the lists and Set_len selects the row for each
 * stored width; that selection, like the user's own, comes back through List_Click, which writes
 * st().rmks.widths and refreshes the labels. Those item widths are the shared state:
 * position_widths reads them in the order of the main window's rows to build Rmks1_cfg_len and
 * Rmks2_cfg_len. Saving to the history and transferring to the main window both call it first,
 * since they work from those strings.
 */
#include "ui/dialogs/frm_ketasu.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/options/layout_history.h"
#include "core/options/remarks_layout.h"
#include "core/settings/ini.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace wavecart {

namespace {

QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
QString u(const char* s) { return QString::fromUtf8(s); }
// A twip is 1/1440 inch, so at 96 DPI 12000 twips give 800 pixels and 2790 give 186. Multiplying
// before dividing keeps the integer division from losing the fraction early; a DPI of zero or less
// counts as 96.
int px(const QWidget& w, int twips) { return twips * (w.logicalDpiX() > 0 ? w.logicalDpiX() : 96) / 1440; }

// The index is the item index, shared with List, lblLen and st().rmks.widths, so a heading moved
// alone would stand over another item's widths.
const char* const kHeadings[14] = {"MNG",  "$DX",   "Calls", "ｺﾝﾃｽﾄ", "memo", "memo=", "o　p",
                                   "o p % ", "I OTA", "Zone",  "州名",  "Rcvd", "Rmks1", "Rmks2"};
// Paired with kHeadings by index; the numbers in the names do not follow the column order.
const char* const kHeadingNames[14] = {"Label1", "Label6",  "Label2",  "Label7",  "Label11", "Label10", "Label9",
                                       "Label8", "Label4",  "Label3",  "Label5",  "Label12", "Label13", "Label18"};

QPushButton* command(QWidget* parent, const char* name, const char* text, const char* tip) {
    auto* b = new QPushButton(u(text), parent);
    b->setObjectName(name);
    b->setToolTip(u(tip));
    return b;
}

// The width as a whole number 0..60: halves to even; empty or no number is 0, and a width
// outside the lists (a hand-edited file) is held to the nearest end.
int width_of(const std::string& text) {
    // strtod takes the leading number and ignores the rest, so "12x" gives 12 and "x" gives 0;
    // infinity and NaN also give 0. In the default rounding mode 6.5 becomes 6 and 7.5 becomes 8.
    // The limits are applied before the cast, so "1e20" ends at 60 without overflowing an int.
    const std::string t(Trim(text));
    char* end = nullptr;
    const double v = t.empty() ? 0.0 : std::strtod(t.c_str(), &end);
    if (t.empty() || end == t.c_str() || !std::isfinite(v)) return 0;
    const double r = std::nearbyint(v);
    return r < 0 ? 0 : r > 60 ? 60 : static_cast<int>(r);
}

}  // namespace

frmKetasu::frmKetasu(Forms& forms) : Form(forms, "frmKetasu") {
    // The title names the two files the window writes: the working settings and the history.
    setWindowTitle(u("桁数設定　、　項目履歴保存　　 ") + u(ini::kWorkFile) + u("   and    ") + u(kHistoryFile));
    auto* central = new QWidget(this);
    auto* main = new QVBoxLayout(central);
    auto* grid = new QGridLayout;
    for (int k = 0; k < 14; ++k) {
        auto* head = new QLabel(u(kHeadings[k]), central);
        head->setObjectName(kHeadingNames[k]);
        grid->addWidget(head, 0, k);
        List[k] = new QListWidget(central);
        List[k]->setObjectName("List" + QString::number(k + 1));
        grid->addWidget(List[k], 1, k);
        lblLen[k] = new QLabel(central);
        lblLen[k]->setObjectName(member_name("lblLen", k));
        grid->addWidget(lblLen[k], 2, k);
        // k is captured by value, since each list needs its own index after the loop has ended.
        // Row -1 means that no row is current, so there is no width to take.
        connect(List[k], &QListWidget::currentRowChanged, this, [this, k](int row) {
            if (row >= 0) List_Click(k);
        });
    }
    main->addLayout(grid);
    auto* names = new QGridLayout;
    auto* l17 = new QLabel(u("＊．ＺＬＯ　のコンテスト名"), central);
    l17->setObjectName("Label17");
    lblCont_name_h = new QLabel(central);
    lblCont_name_h->setObjectName("lblCont_name_h");
    auto* l16 = new QLabel(u("項 目 配 置 保 存 名"), central);
    l16->setObjectName("Label16");
    txtName = new QLineEdit(central);
    txtName->setObjectName("txtName");
    cmdSet_name = command(central, "cmdSet_name", "転 記",
                          " ZLO ファイルの場合コンテスト名が 上部の 「 項目 配置 保存名 」 に転記される。");
    names->addWidget(l17, 0, 0);
    names->addWidget(lblCont_name_h, 0, 1);
    names->addWidget(cmdSet_name, 0, 2);
    names->addWidget(l16, 1, 0);
    names->addWidget(txtName, 1, 1);
    main->addLayout(names);
    auto* l14 = new QLabel(u("項目の桁数の変更が必要ならｾｯﾄして下さい。"), central);
    l14->setObjectName("Label14");
    auto* l15 = new QLabel(u("０ なら桁数指定は無視されます。"), central);
    l15->setObjectName("Label15");
    main->addWidget(l14);
    main->addWidget(l15);
    auto* buttons = new QGridLayout;
    cmdSave2 = command(central, "cmdSave2", "履 歴保 存", "現在の桁数とメイン画面の項目並び順を保存します。");
    cmdSet_Len_Main = command(central, "cmdSet_Len_Main", "転 送", "現在の項目の桁数をメイン画面にセットします。");
    cmdAll_Zero = command(central, "cmdAll_Zero", " A L L  ゼ ロ", "全ての桁数をゼロにセットします。");
    cmdOK = command(central, "cmdOK", "戻 る", "メイン画面に戻ります。");
    int c = 0;
    for (auto* b : {cmdSave2, cmdSet_Len_Main, cmdAll_Zero, cmdOK}) buttons->addWidget(b, 0, c++);
    main->addLayout(buttons);
    setCentralWidget(central);
    // The design size, which the first showing keeps unless the controls need more.
    resize(px(*this, kMaxWidth), px(*this, kMaxHeight));
    const QFont font(u("ＭＳ Ｐゴシック"), 9);
    central->setFont(font);

    on_click(cmdSet_name, [this] { cmdSet_name_Click(); });
    on_click(cmdSave2, [this] { cmdSave2_Click(); });
    on_click(cmdSet_Len_Main, [this] { cmdSet_Len_Main_Click(); });
    on_click(cmdAll_Zero, [this] { cmdAll_Zero_Click(); });
    on_click(cmdOK, [this] { cmdOK_Click(); });
}

// The layout settings are taken as the main window holds them: reading the settings file
// here would drop changes not yet written.
void frmKetasu::Form_Load() {
    guarded(st(), "Private sub Form_Load()", [&] {
        AppState& s = st();
        ini::LoadPos_frmKetasu(s, *this);
        setMaximumSize(px(*this, kMaxWidth), px(*this, kMaxHeight));
        lblCont_name_h->setText(q(s.input.cont_name_h));
        // Row r holds the width 60 - r, which Set_len and Disp_len rely on. Clearing first keeps a
        // second load from doubling the rows.
        for (QListWidget* l : List) {
            setting_ = true;
            l->clear();
            for (int w = 60; w >= 0; --w) l->addItem(QString::number(w));
            setting_ = false;
        }
        forms().get<Wavecart>()->Disp_Rmks_cfg_bas();
        // Comes last because a row can be selected only once its list is filled.
        Set_len();
    });
}

void frmKetasu::save_position() { ini::SavePos_frmKetasu(st(), *this); }

void frmKetasu::List_Click(int item) {
    guarded(st(), "Private sub List_Click()", [&] {
        QListWidgetItem* row = List[item]->currentItem();
        if (!row) return;
        // The width is kept as the row's text, so after a click the stored value is a plain whole
        // number from 0 to 60.
        st().rmks.widths[item] = row->text().toStdString();
        Disp_len();
    });
}

void frmKetasu::Disp_len() {
    guarded(st(), "Private sub Disp_len()", [&] {
        // A list with no current row reports -1 and would read 61. That can happen to later lists
        // while Set_len is still working through them; the click for the last list refreshes all
        // the labels again.
        for (int k = 0; k < 14; ++k) lblLen[k]->setText(QString::number(60 - List[k]->currentRow()));
    });
}

void frmKetasu::Set_len() {
    guarded(st(), "Private sub Set_len()", [&] {
        for (int k = 0; k < 14; ++k) {
            // A stored "7.5" gives width 8 and so row 52, whose text "8" List_Click then writes
            // back. The direct call below is needed because currentRowChanged is not emitted when
            // the row stays the same.
            const int row = 60 - width_of(st().rmks.widths[k]);
            if (List[k]->currentRow() == row)
                List_Click(k);  // selecting the row it stands on acts as a click too
            else
                List[k]->setCurrentRow(row);
        }
    });
}

void frmKetasu::cmdAll_Zero_Click() {
    guarded(st(), "Private sub cmdAll_Zero_Click()", [&] {
        // Zero puts each list on row 60. The closing call then writes the settings and unloads the
        // window, so this button also ends the editing.
        st().rmks.widths.fill("0");
        Set_len();
        Disp_len();
        cmdSet_Len_Main_Click();
    });
}

void frmKetasu::cmdSet_name_Click() {
    guarded(st(), "Private sub cmdSet_name_Click()", [&] { txtName->setText(q(st().input.cont_name_h)); });
}

// The position widths of the main window's rows from the item widths: row 1 with a comma
// after each width, row 2 without one after its twelfth.
void frmKetasu::position_widths() {
    AppState& s = st();
    std::string l1, l2;
    // The item at each position picks the width: if the first two positions of a row hold items of
    // widths 5 and 0, its string starts "5,0,". Only the settings in memory change here; writing
    // them is left to the caller.
    for (int i = 0; i < kRmksPositions; ++i) {
        l1 += s.rmks.get_rmks_item(s.rmks.rows[0][i]) + ",";
        l2 += s.rmks.get_rmks_item(s.rmks.rows[1][i]);
        if (i < kRmksPositions - 1) l2 += ",";
    }
    s.settings.Rmks1_cfg_len = l1;
    s.settings.Rmks2_cfg_len = l2;
}

void frmKetasu::cmdSave2_Click() {
    guarded(st(), "Private sub cmdSave2_Click()", [&] {
        AppState& s = st();
        const QString text = txtName->text();
        // A name of blanks alone is saved as an empty name; any other name keeps its leading and
        // trailing blanks.
        const std::string name = text.trimmed().isEmpty() ? std::string() : utf8_to_cp932(u8(text));
        position_widths();
        const Settings& set = s.settings;
        const std::string line =
            history_line(name, {set.Rmks1_cfg, set.Rmks2_cfg, set.Rmks1_cfg_len, set.Rmks2_cfg_len});
        append_layout_history(s.data_path / kHistoryFile, line);
    });
}

void frmKetasu::cmdSet_Len_Main_Click() {
    guarded(st(), "Private sub cmdSet_Len_Main_Click()", [&] {
        // The strings must be rebuilt before ini_write, or the file would get the widths from
        // before the latest clicks.
        position_widths();
        ini::ini_write(st());
        forms().get<Wavecart>()->Disp_Rmks_cfg_bas();
        unload();
    });
}

void frmKetasu::cmdOK_Click() {
    guarded(st(), "Private sub cmdOK_Click()", [&] {
        // With the error_code form a missing or locked file does not throw, so the window still
        // closes. No position widths are built on this way out.
        std::error_code ec;
        fs::remove(st().data_path / "Wavecart_rireki.001", ec);
        unload();
    });
}

}  // namespace wavecart
