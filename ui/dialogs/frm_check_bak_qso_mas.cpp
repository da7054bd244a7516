/*
 * Shows a 6 by 2 grid with the worked-before masters and their source database. Form_Load gets the
 * texts from worked_before_report, fills the cells and widens the columns to fit; design_size then
 * adds up the finished grid, so it depends on the widths set there. A click passes through
 * Grid1_Click to Sel_Master, which leaves the chosen path in st().main.disp_name, the shared state
 * the viewer is opened on. Form_Resize keeps the window within its maximum size.
 */
#include "ui/dialogs/frm_check_bak_qso_mas.h"

#include "ui/dialogs/frm_disp.h"

#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/pipeline/worked_before_report.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTableWidget>
#include <QToolTip>

namespace wavecart {

namespace {

QString u(const std::string& s) { return QString::fromStdString(s); }

// A twip is 1/1440 inch, so at 96 dpi 5985 twips give 5985 * 96 / 1440 = 399 pixels. The integer
// division drops fractions, and a reported dpi of zero or less counts as 96.
int px_x(const QWidget& w, int twips) { return twips * (w.logicalDpiX() > 0 ? w.logicalDpiX() : 96) / 1440; }
int px_y(const QWidget& w, int twips) { return twips * (w.logicalDpiY() > 0 ? w.logicalDpiY() : 96) / 1440; }

constexpr int kFirstMasterRow = 2;

// Where the help text sends reports of masters that are not made: the read-me in the
// program folder, which says what to keep for a report (this version names no address).
constexpr const char* kMaintainerContact = "Readme.txt の「不具合の連絡」をご覧ください";

}  // namespace

frmCheck_bak_qso_mas::frmCheck_bak_qso_mas(Forms& forms) : Form(forms, "frmCheck_bak_qso_mas") {
    QMenuBar* bar = menuBar();
    mnuBack = bar->addAction(QString::fromUtf8("戻る"));
    mnuBack->setObjectName("mnuBack");
    mnuHelp = bar->addAction(QString::fromUtf8("説明"));
    mnuHelp->setObjectName("mnuHelp");
    Grid1 = new QTableWidget(6, 2, this);
    Grid1->setObjectName("Grid1");
    Grid1->horizontalHeader()->hide();
    Grid1->verticalHeader()->hide();
    Grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid1->setSelectionMode(QAbstractItemView::NoSelection);
    // Qt sends a scroll area's tool tip events to its viewport, so the filter has to sit there and
    // not on Grid1 itself.
    Grid1->viewport()->installEventFilter(this);
    Grid1->viewport()->setMouseTracking(true);
    setCentralWidget(Grid1);
    // The design size, which the first showing keeps unless the report needs more.
    resize(px_x(*this, kMaxWidth), px_y(*this, kMaxHeight));
    on_click(mnuBack, [this] { mnuBack_Click(); });
    on_click(mnuHelp, [this] { mnuHelp_Click(); });
    connect(Grid1, &QTableWidget::cellClicked, this, [this](int row, int) { Grid1_Click(row); });
}

void frmCheck_bak_qso_mas::Form_Load() {
    guarded(st(), "Private Sub Form_Load()", [&] {
        AppState& s = st();
        ini::LoadPos_frmCheck_bak_qso_mas(s, *this);
        // A width or height of zero would leave nothing to see, so the design value replaces it.
        if (width() == 0) resize(px_x(*this, kMaxWidth), height());
        if (height() == 0) resize(width(), px_y(*this, kMaxHeight));
        setMaximumSize(px_x(*this, kMaxWidth), px_y(*this, kMaxHeight));

        // The database's name as Option01 shows it.
        const std::string caption = forms().get<Wavecart>()->Option01(0)->text().toStdString();
        const WorkedBeforeReport r = worked_before_report(s.temp_path, caption, s.settings.hamlog_hdb_dir);
        setWindowTitle(u(r.title));
        Grid1->setColumnCount(2);
        Grid1->setRowCount(6);

        const std::string col0[6] = {"\u3000参照元ファイル名", "\u3000No QSLにする条件", "\u3000Q S O   済みの局",
                                     "\u3000QSL 発行済みの局", "\u3000QSL 受領済みの局", ""};
        const std::string col1[6] = {r.database, "\u3000  ファイル名 \u3000 | \u3000サイズ  | \u3000件数  ",
                                     r.masters[0], r.masters[1], r.masters[2], ""};
        // Every cell gets an item, even in the empty sixth row, because the width loop below
        // dereferences item(row, c) without a test. The table owns the items and deletes the old
        // one when a cell is set again.
        for (int row = 0; row < 6; ++row) {
            for (int c = 0; c < 2; ++c) {
                auto* item = new QTableWidgetItem(u(c == 0 ? col0[row] : col1[row]));
                // Rows 0 and 1 and column 0 are titles.
                if (row < 2 || c == 0) item->setBackground(button_face());
                Grid1->setItem(row, c, item);
            }
        }
        // The design's widths, or what the texts need where the font is wider.
        const int design[2] = {1800, 4000};
        // At 96 dpi the design widths come to 120 and 266 pixels; a longer text widens its column,
        // and a shorter one never narrows it.
        for (int c = 0; c < 2; ++c) {
            int need = px_x(*this, design[c]);
            for (int row = 0; row < 6; ++row) need = std::max(need, cell_width(Grid1, Grid1->item(row, c)->text()));
            Grid1->setColumnWidth(c, need);
        }
    });
}

QSize frmCheck_bak_qso_mas::design_size() const {
    // The whole report: every column and row of the grid.
    QSize grid(2 * Grid1->frameWidth(), 2 * Grid1->frameWidth());
    for (int c = 0; c < Grid1->columnCount(); ++c) grid.rwidth() += Grid1->columnWidth(c);
    for (int r = 0; r < Grid1->rowCount(); ++r) grid.rheight() += Grid1->rowHeight(r);
    return grid;
}

// Row 3 gives i = 1 and so the second master's path under temp_path. For other rows disp_name
// keeps its earlier value, which is why a caller must test the result before using it.
bool frmCheck_bak_qso_mas::Sel_Master(int row) {
    for (int i = 0; i < 3; ++i) {
        if (row == kFirstMasterRow + i) {
            st().main.disp_name = st().temp_path / kWorkedBeforeMasters[static_cast<std::size_t>(i)];
            return true;
        }
    }
    return false;
}

void frmCheck_bak_qso_mas::Grid1_Click(int row) {
    guarded(st(), "Private Sub Grid1_Click()", [&] {
        // Sel_Master must run first, as it sets the path that gfFileExists tests. When the file is
        // missing no viewer opens, yet disp_name already names it.
        if (Sel_Master(row) && gfFileExists(st().main.disp_name)) show_frmDisp(forms());
    });
}

// The qualified name reaches the free function; an unqualified call would find this member again
// and recurse without end.
void frmCheck_bak_qso_mas::show_frmDisp(Forms& forms) { ::wavecart::show_frmDisp(forms); }

// Only the database name cell has a tip: the database setting, converted from CP932. The null
// string for other cells makes eventFilter hide the tip.
QString frmCheck_bak_qso_mas::tool_tip_for(int row, int column) const {
    if (row == 0 && column == 1) return QString::fromStdString(cp932_to_utf8(st().settings.hamlog_hdb_dir));
    return QString();
}

bool frmCheck_bak_qso_mas::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1->viewport() && event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The event was sent to the viewport, so pos() is already in the coordinates indexAt
        // expects. Outside the cells the index is invalid and the tip stays empty.
        const QModelIndex at = Grid1->indexAt(help->pos());
        const QString tip = at.isValid() ? tool_tip_for(at.row(), at.column()) : QString();
        Grid1->setToolTip(tip);
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, Grid1);
        }
        return true;
    }
    return Form::eventFilter(watched, event);
}

void frmCheck_bak_qso_mas::mnuBack_Click() {
    guarded(st(), "Private Sub mnuBack_Click()", [&] { unload(); });
}

void frmCheck_bak_qso_mas::mnuHelp_Click() {
    guarded_untraced(st(), [&] {
        const std::string br = "\r\n\r\n";
        const std::string text =
            "同一行の３種類の各ファイルのサイズ、件数は同じが正常です。" + br +
            "bak_qso_mas_name1_p 等のファイル名部分をクリックするとファイルの内容を確認出来ます。" + br +
            "参照元ファイルが  ( 使用しない )\u3000の時はサイズ、件数は共に ０ で表示されています。" + br +
            "bak_qso_mas_name1_p 等のファイルが作成されていない時はサイズ、件数は共に ０ で表示されています。" + br +
            "\r\n" + "参照元ファイルが  ( 使用しない ) では無いにも関わらず" + br +
            "bak_qso_mas_name?_p サイズが \u3000２０ バイト以下の時は作成が異常です。" + br +
            "「 変換の度に参照ファイルから再読み込みをする 」 に レ点 を付けて再度実行し、正常に作成されるか確認して下さい。" +
            br + "正常に作成されない時はエラーログを添えて不具合の連絡をしていただけると幸いです。\u3000\u3000宛先 ：\u3000" +
            std::string(kMaintainerContact) + br;
        st().ui.msgbox(text, vbOKOnly, vbInformation,
                       " \u3000\u3000\u3000\u3000bak_qso.mas 関係ファイルの確認の説明");
    });
}

void frmCheck_bak_qso_mas::Form_Resize() {
    // The design's largest size, raised at the first showing where the report needs more.
    const int w = maximumWidth();
    const int h = maximumHeight();
    // With a maximum of 399 by 155, a window of 450 by 150 becomes 399 by 150: each side is cut on
    // its own.
    if (width() > w || height() > h) resize(std::min(width(), w), std::min(height(), h));
}

void frmCheck_bak_qso_mas::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    // The resize call in Form_Resize can raise another resize event inside this one; the flag
    // stops that from running Form_Resize again.
    if (resizing_) return;
    resizing_ = true;
    Form_Resize();
    resizing_ = false;
}

void frmCheck_bak_qso_mas::save_position() { ini::SavePos_frmCheck_bak_qso_mas(st(), *this); }

}  // namespace wavecart
