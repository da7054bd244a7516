#include "ui/dialogs/grid_editor.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/run/program_end.h"
#include "core/settings/ini.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>

#include <charconv>
#include <string_view>
#include <unordered_set>

namespace wavecart {

namespace {

QString u(const std::string& s) { return QString::fromStdString(s); }

// Typed text as it goes into the edit box: single-byte lower case made upper case, as the
// editing help says; double-byte characters (full-width letters too) stay as they are.
QString typed_upper(QString text) {
    for (QChar& c : text)
        if (c >= u'a' && c <= u'z') c = c.toUpper();
    return text;
}

int dpi_x(const QWidget& w) { return w.logicalDpiX() > 0 ? w.logicalDpiX() : 96; }
int dpi_y(const QWidget& w) { return w.logicalDpiY() > 0 ? w.logicalDpiY() : 96; }
int px_x(const QWidget& w, int twips) { return twips * dpi_x(w) / 1440; }
int px_y(const QWidget& w, int twips) { return twips * dpi_y(w) / 1440; }

std::vector<std::string> split_commas(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// Blanks (half-width spaces) off both ends, as the save writes a cell.
std::string trim_blanks(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

constexpr int kTopBand = 1300;  // twips above the grid

// The values each field column's format allows, "#" standing for any digit; the free texts
// (name, QTH, both remarks) and the record number have none.
const std::array<std::vector<const char*>, kGridColumns> kColumnFormats = {{
    {},
    {"JA1ABC/1"},
    {"##/##/##"},
    {"##:##J", "##:##U"},
    {"###"},
    {"###"},
    {"####"},
    {"CW", "SSB", "FM", "AM", "RTTY", "SSTV", "PSK31", "PSK63", "Other"},
    {"######"},
    {"PM##"},
    {"J", "N"},
    {},
    {},
    {},
    {},
    {"#"},
}};

const GridKind kGrid4{"Grid4frm", "Grid4", &InputDescription::out_name_ham_n, &Settings::get_ColWidth_Grid4,
                      &Settings::Grid4_Check1};
const GridKind kGrid5{"Grid5frm", "Grid5", &InputDescription::out_name_con_n, &Settings::get_ColWidth_Grid5,
                      &Settings::Grid5_Check1};

}  // namespace

// ---- widths and summary ----

std::optional<std::array<int, kGridColumns>> parse_grid_widths(const std::string& text) {
    const std::vector<std::string> items = split_commas(text);
    if (items.size() < static_cast<size_t>(kGridColumns)) return std::nullopt;
    std::array<int, kGridColumns> out{};
    for (int i = 0; i < kGridColumns; ++i) {
        const std::string item = trim_blanks(items[i]);
        int v = -1;
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || end != item.data() + item.size() || v < 0 || v > 100000)
            return std::nullopt;
        out[i] = v;
    }
    return out;
}

std::string join_grid_widths(const std::array<int, kGridColumns>& widths) {
    std::string out;
    for (int i = 0; i < kGridColumns; ++i) {
        if (i) out += ',';
        out += std::to_string(widths[i]);
    }
    return out;
}

std::string no_qsl_summary(const NoQslSummaryState& s) {
    static const char* const kOption04[] = {"[ この機能は無視する ]\u3000", "[ Q S O  済み ]\u3000",
                                            "[ QSL発行済み ]\u3000", "[ QSL受領済み ]\u3000"};
    std::string out;
    if (s.option04 >= 0 && s.option04 < 4) out += kOption04[s.option04];
    out += s.check04 ? "[ 同ﾊﾞﾝﾄﾞ ]\u3000" : "       \u3000\u3000\u3000";
    out += s.check05 ? "[ 同ﾓｰﾄﾞ ]\u3000" : "      \u3000\u3000\u3000";
    if (s.check3 && !s.check4) out += "[ N --> J ]\u3000";
    else if (s.check4 && !s.check3) out += "[ J --> N ]\u3000";
    else if (s.check3 && s.check4) out += "           \u3000";
    out += s.check9 ? "[ QSL MNG がいてもＮ ]\u3000" : "                      \u3000";
    out += s.check14 ? "[ ﾌﾙ・ｺｰﾙで処理 ]\u3000" : "                 \u3000";
    if (s.check10) out += "[ JA のｸﾗﾌﾞ局はNo QSL ]";
    return out;
}

// ---- the model ----

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kGridColumns; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        if (index.column() == 0) return QString::number(index.row() + 1);
        return u(cell(index.row(), index.column()));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(
            (index.column() == 0 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
    if (role == Qt::BackgroundRole && index.column() == 0) return button_face();
    if (role == Qt::ForegroundRole && index.column() == 0) return QColor(Qt::black);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    static const std::vector<std::string> titles = split_commas(kGridTitles);
    if (section < 0 || section >= kGridColumns) return {};
    return u(titles[section]);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    // Column 0 is a title column: it can be neither selected nor made current.
    if (!index.isValid() || index.column() == 0) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void GridModel::set_records(std::vector<LogbookRecord> records) {
    beginResetModel();
    records_ = std::move(records);
    endResetModel();
}

std::array<QStringList, kGridColumns> GridModel::widest_values(const std::array<bool, kGridColumns>& wanted,
                                                              const QFontMetricsF& fm) const {
    // A cell takes a text's whole advance, trailing blanks included. A quick bound of it from
    // above: the advances of the text's characters, each asked of the font once (single bytes
    // by their code, double-byte characters by lead byte * 256 + trail byte), and a pixel
    // more for the rounding of the sum; the font's pair adjustments set letters closer, and
    // add a fraction of a pixel at most.
    std::vector<qreal> advance(65536, -1);
    auto bound = [&](std::string_view v) {
        qreal sum = 1;
        for (size_t i = 0; i < v.size();) {
            const size_t n = char_len_at(v, i);
            const int key = n == 2 ? static_cast<unsigned char>(v[i]) * 256 + static_cast<unsigned char>(v[i + 1])
                                   : static_cast<unsigned char>(v[i]);
            qreal& a = advance[key];
            if (a < 0) a = fm.horizontalAdvance(u(cp932_to_utf8(v.substr(i, n))));
            sum += a;
            i += n;
        }
        return sum;
    };
    // One pass: a text whose bound is the highest so far is measured whole; the widest of
    // those sets a floor that the widest text of the column reaches too, and a text whose
    // bound stays more than a pixel (the cell's rounding) under the floor is not the widest.
    struct Column {
        qreal top = -1;
        qreal floor = 0;
        std::vector<std::pair<const std::string*, qreal>> maybe;  // each text once, with its bound
        std::unordered_set<std::string_view> seen;
    };
    std::array<Column, kGridColumns> cols;
    for (const LogbookRecord& r : records_) {
        const auto fields = r.fields();
        for (int c = 1; c < kGridColumns; ++c) {
            if (!wanted[c]) continue;
            Column& k = cols[c];
            const std::string* v = fields[c - 1];
            const qreal b = bound(*v);
            if (b > k.top) {
                k.top = b;
                k.floor = std::max(k.floor, fm.horizontalAdvance(u(cp932_to_utf8(*v))));
            }
            // A text like the one before it (a run of one band or one report) is there already.
            if (b < k.floor - 1 || (!k.maybe.empty() && *k.maybe.back().first == *v)) continue;
            if (k.seen.insert(*v).second) k.maybe.emplace_back(v, b);
        }
    }
    // The texts left are measured whole: those drawn within a pixel of the widest stay.
    std::array<QStringList, kGridColumns> out;
    for (int c = 1; c < kGridColumns; ++c) {
        const Column& k = cols[c];
        std::vector<std::pair<QString, qreal>> texts;
        qreal widest = k.floor;
        for (const auto& [v, b] : k.maybe) {
            if (b < k.floor - 1) continue;
            QString t = u(cp932_to_utf8(*v));
            const qreal w = fm.horizontalAdvance(t);
            widest = std::max(widest, w);
            texts.emplace_back(std::move(t), w);
        }
        for (auto& [t, w] : texts)
            if (w >= widest - 1) out[c] << std::move(t);
    }
    return out;
}

std::string GridModel::cell(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 1 || column >= kGridColumns) return "";
    return cp932_to_utf8(*records_[row].fields()[column - 1]);
}

bool GridModel::set_cell(int row, int column, const std::string& utf8) {
    if (row < 0 || row >= rowCount() || column < 1 || column >= kGridColumns) return false;
    // A text left as the cell shows it leaves the cell's bytes as they were.
    if (utf8 == cell(row, column)) return false;
    std::string& field = *records_[row].fields()[column - 1];
    std::string value = utf8_to_cp932(utf8);
    if (field == value) return false;
    field = std::move(value);
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i);
    return true;
}

// ---- the window ----

GridEditor::GridEditor(Forms& forms, const GridKind& kind)
    : Form(forms, kind.form_name), kind_(kind), file_(st().input.*kind.file) {
    QMenuBar* bar = menuBar();
    mnuMain = bar->addAction(QString::fromUtf8("[ メイン画面へ ]"));
    mnuMain->setObjectName("mnuMain");
    mnuEditHelp = bar->addAction(QString::fromUtf8("[ 編集方法説明 ]"));
    mnuEditHelp->setObjectName("mnuEditHelp");
    mnuEnd = bar->addAction(QString::fromUtf8("[ 終了 ]"));
    mnuEnd->setObjectName("mnuEnd");

    auto* body = new QWidget(this);
    setCentralWidget(body);

    // The traps come first so that the grid lies over them.
    Text2 = new QLineEdit(body);
    Text2->setObjectName("Text2");
    Text3 = new QLineEdit(body);
    Text3->setObjectName("Text3");
    for (QLineEdit* t : {Text2, Text3}) t->setFrame(false);
    Text2->setGeometry(px_x(*this, 7800), px_y(*this, 7320), px_x(*this, 615), px_y(*this, 270));
    Text3->setGeometry(px_x(*this, 8760), px_y(*this, 7320), px_x(*this, 615), px_y(*this, 270));

    model = new GridModel(this);
    Grid = new QTableView(body);
    Grid->setObjectName(kind.grid_name);
    Grid->setModel(model);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    Grid->setTabKeyNavigation(false);
    Grid->setWordWrap(false);
    Grid->setAttribute(Qt::WA_InputMethodEnabled);
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);

    Text1 = new QLineEdit(Grid->viewport());
    Text1->setObjectName("Text1");
    Text1->setFont(QFont(QString::fromUtf8("ＭＳ ゴシック")));
    Text1->setFrame(false);
    Text1->hide();

    Label6 = new QLabel(body);
    Label6->setObjectName("Label6");
    cmdGet_ColWidth = new QPushButton(QString::fromUtf8("セル幅 保存"), body);
    cmdGet_ColWidth->setObjectName("cmdGet_ColWidth");
    cmdGet_ColWidth->setToolTip(QString::fromUtf8("現在のセル幅を取得して\u3000INI ファイルに保存します。"));
    Check1 = new QCheckBox(QString::fromUtf8("初期値の幅"), body);
    Check1->setObjectName("Check1");
    Check1->setToolTip(QString::fromUtf8("セル幅を初期値に戻します。"));
    cmdSave = new QPushButton(QString::fromUtf8("上書き保存"), body);
    cmdSave->setObjectName("cmdSave");
    cmdEnd = new QPushButton(QString::fromUtf8("終\u3000了"), body);
    cmdEnd->setObjectName("cmdEnd");
    Label1 = new QLabel(body);
    Label1->setObjectName("Label1");
    Label4 = new QLabel(body);
    Label4->setObjectName("Label4");
    Line1 = new QFrame(body);
    Line1->setObjectName("Line1");
    Line1->setFrameShape(QFrame::HLine);

    place_top_band();

    // Tab order: grid, edit box, forward trap, backward trap, then the buttons.
    setTabOrder(Grid, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, cmdSave);
    setTabOrder(cmdSave, cmdGet_ColWidth);
    setTabOrder(cmdGet_ColWidth, Check1);
    setTabOrder(Check1, cmdEnd);

    on_click(mnuMain, [this] { mnuMain_Click(); });
    on_click(mnuEditHelp, [this] { mnuEditHelp_Click(); });
    on_click(mnuEnd, [this] { mnuEnd_Click(); });
    on_click(cmdGet_ColWidth, [this] { cmdGet_ColWidth_Click(); });
    on_click(Check1, [this] { Check1_Click(); });
    on_click(cmdSave, [this] { cmdSave_Click(); });
    on_click(cmdEnd, [this] { cmdEnd_Click(); });
    connect(Grid, &QTableView::clicked, this, [this] { Label1->clear(); });
    connect(Grid, &QTableView::doubleClicked, this, [this] { CellEditOpen(32); });
    // Leaving a cell puts an open edit into the cell it was opened on.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { CellEditCommit(); });

    // The filter compares what it watches with the controls: it goes in once they all stand.
    for (QObject* o : std::initializer_list<QObject*>{body, Text2, Text3, Grid, Text1}) o->installEventFilter(this);
}

void GridEditor::place_top_band() {
    // The row of buttons stands at its design places, each control at least as wide as its
    // caption needs; one that had to grow pushes the ones after it to the right.
    const struct {
        QWidget* control;
        int left, top, width, height;  // twips
    } row[] = {{cmdGet_ColWidth, 120, 480, 1215, 375}, {Check1, 1560, 480, 1215, 375}, {cmdSave, 3120, 480, 1095, 375},
               {cmdEnd, 4440, 480, 1095, 375},         {Label1, 6360, 570, 3000, 255}};
    constexpr int kGap = 225;  // the design's room between two buttons
    int free_from = 0;
    for (const auto& c : row) {
        c.control->setGeometry(std::max(px_x(*this, c.left), free_from), px_y(*this, c.top), px_x(*this, c.width),
                               px_y(*this, c.height));
        widen_to_caption(c.control);
        free_from = c.control->geometry().right() + 1 + px_x(*this, kGap);
    }
    Label6->move(px_x(*this, 120), px_y(*this, 120));
    Label4->setGeometry(px_x(*this, 120), px_y(*this, 960), caption_width(Label4), px_y(*this, 255));
}

QSize GridEditor::design_size() const {
    // Wide enough for the output file's whole path on Label6 and the No-QSL summary.
    const int path = Label6->x() + caption_width(Label6) + px_x(*this, 100);
    const int summary = Label4->geometry().right() + 1 + px_x(*this, 120);
    return {std::max({px_x(*this, 12000), path, summary}), px_y(*this, 8000)};
}

void GridEditor::Form_Load() {
    guarded(st(), "Private Sub Form_Load()", [&] {
        AppState& s = st();
        LoadPos(s, kind_.form_name, *this);
        // The working settings in memory are the current ones (the main window may hold
        // changes not yet written), so they are not read again from the file here.
        std::string& widths = s.settings.*kind_.widths;
        if (!parse_grid_widths(widths)) widths = kGridDefaultWidths;
        const std::string check = trim_blanks(s.settings.*kind_.check);
        {
            const QSignalBlocker block(Check1);
            Check1->setChecked(!(check.empty() || check == "0"));
        }
        set_fore_qb(Check1, Check1->isChecked() ? 9 : 0);
        ini::ini_write(s);

        Text1->setStyleSheet("QLineEdit { background: rgb(255, 255, 128); }");
        Text1->clear();
        Text1->hide();
        DataRead();
        apply_chosen_widths();

        NoQslSummaryState q;
        if (Wavecart* w = forms().find<Wavecart>()) {
            q.option04 = w->Option04.selected();
            q.check04 = w->Check04->isChecked();
            q.check05 = w->Check05->isChecked();
            q.check3 = w->Check3->isChecked();
            q.check4 = w->Check4->isChecked();
            q.check9 = w->Check9->isChecked();
            q.check14 = w->Check14->isChecked();
            q.check10 = w->Check10->isChecked();
        }
        Label4->setText(u(no_qsl_summary(q)));
        setWindowTitle(u("   In : " + path_text(s.input.in_name)));
        Label6->setText(u("Out: " + path_text(file())));
        Label6->adjustSize();
        place_top_band();
        Form_Resize();
    });
}

void GridEditor::apply_chosen_widths() {
    // The default widths serve when Check1 is ticked and when nothing else is stored: the
    // text the editor itself stores in place of an empty setting is the defaults too.
    const std::string& stored = st().settings.*kind_.widths;
    const auto own = parse_grid_widths(stored);
    const bool defaults = Check1->isChecked() || !own || stored == kGridDefaultWidths;
    widths_twips_ = defaults ? *parse_grid_widths(kGridDefaultWidths) : *own;
    std::array<QStringList, kGridColumns> values;
    if (defaults) {
        std::array<bool, kGridColumns> formatted{};
        for (int c = 0; c < kGridColumns; ++c) formatted[c] = !kColumnFormats[c].empty();
        values = model->widest_values(formatted, QFontMetricsF(Grid->font(), Grid));
    }
    for (int c = 0; c < kGridColumns; ++c) {
        int px = px_x(*this, widths_twips_[c]);
        if (defaults) px = std::max(px, default_column_width(c, values[c]));
        Grid->setColumnWidth(c, px);
    }
}

int GridEditor::default_column_width(int column, const QStringList& values) const {
    // The values the column's format allows (the record number has as many places as the
    // file's last record, four at least) and the file's values in the column that may be the
    // widest, which may be longer than its format (a call such as "7K1WWW/JD1"); a default
    // width shows the widest of them whole as the grid measures its cells, and the column's
    // title as the header measures it. The widest value is not always the longest:
    // "7K1WWW/JD1" is wider than "JA1III/1234". The free texts have no widest value: their
    // widths stay as designed, whatever the file holds.
    QStringList samples;
    if (column == 0)
        samples = format_samples(QString(std::max<qsizetype>(4, QString::number(model->rowCount()).size()), u'#'));
    for (const char* format : kColumnFormats[column]) samples << format_samples(QString::fromUtf8(format));
    if (!kColumnFormats[column].empty()) samples << values;
    const int widest = samples.isEmpty() ? 0 : cells_width(Grid, samples);
    return std::max(widest, Grid->horizontalHeader()->sectionSizeHint(column));
}

std::array<int, kGridColumns> GridEditor::shown_widths() const {
    std::array<int, kGridColumns> out{};
    for (int c = 0; c < kGridColumns; ++c) {
        const int px = Grid->columnWidth(c);
        // A column left as it was applied keeps its exact twips; a dragged one is measured.
        out[c] = px == px_x(*this, widths_twips_[c]) ? widths_twips_[c] : px * 1440 / dpi_x(*this);
    }
    return out;
}

void GridEditor::DataRead() {
    AppState& s = st();
    s.trace.line("Private Sub DataRead()");
    hide_edit_box();
    dirty_ = false;
    let_go_ = false;
    refused_ = true;
    std::vector<LogbookRecord> records;
    try {
        records = read_logbook_file(file());
        if (records.empty()) throw InputError(path_text(file()), 0, "レコードがありません");
        refused_ = false;
    } catch (const InputError& e) {
        // The grid stays empty and the file is never written back.
        records.clear();
        report_input_error(s, e);
    }
    Grid->setUpdatesEnabled(false);
    model->set_records(std::move(records));
    Grid->setUpdatesEnabled(true);
    if (model->rowCount() > 0) set_current(1, 1);
}

void GridEditor::ReDataRead() {
    guarded(st(), "Private Sub ReDataRead()", [&] {
        // Reading the file again would drop the unsaved edits: they are asked about first,
        // and a save that failed keeps them, with the new widths.
        if (settle_edits()) DataRead();
        apply_chosen_widths();
    });
}

void GridEditor::Check1_Click() {
    guarded(st(), "Private Sub Check1_Click()", [&] {
        st().settings.*kind_.check = Check1->isChecked() ? "1" : "0";
        set_fore_qb(Check1, Check1->isChecked() ? 9 : 0);
        ReDataRead();
    });
}

void GridEditor::cmdGet_ColWidth_Click() {
    guarded(st(), "Private Sub cmdGet_ColWidth_Click()", [&] {
        AppState& s = st();
        const std::array<int, kGridColumns> w = shown_widths();
        s.settings.*kind_.widths = join_grid_widths(w);
        widths_twips_ = w;
        s.settings.*kind_.check = Check1->isChecked() ? "1" : "0";
        ini::ini_write(s);
    });
}

void GridEditor::cmdSave_Click() {
    guarded(st(), "Private Sub cmdSave_Click()", [&] {
        Label1->clear();
        if (refused_) {
            st().ui.msgbox(path_text(file()) + "\r\n\r\nこのファイルは読み込めなかったため、上書き保存しません。",
                           vbOKOnly, vbExclamation);
            return;
        }
        // What the edit box shows is what the user sees in the cell: it is saved too.
        CellEditCommit();
        std::vector<LogbookRecord> out = model->records();
        for (LogbookRecord& r : out)
            for (std::string* f : r.fields()) *f = trim_blanks(*f);
        write_logbook_file(file(), out);
        dirty_ = false;
        set_current(1, 1);
        Grid->setFocus();
        Label1->setText(QString::fromUtf8("上書き保存終了"));
    });
}

void GridEditor::mnuMain_Click() {
    save_position_ = true;
    if (!unload()) {
        save_position_ = false;
        return;
    }
    if (Wavecart* w = forms().find<Wavecart>()) w->show();
}

void GridEditor::cmdEnd_Click() {
    guarded(st(), "", [&] {
        // The program ends only once the unsaved edits of every editor were asked about.
        if (!settle_grid_edits(forms())) return;
        SavePos(st(), kind_.form_name, *this);
        End_Shori(st());
    });
}

bool GridEditor::settle_edits() {
    CellEditCommit();
    if (!dirty_ || refused_ || let_go_) return true;
    const int a = st().ui.msgbox(path_text(file_) + "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？",
                                 vbYesNo, vbQuestion);
    if (a != vbYes) {
        let_go_ = true;
        return true;
    }
    cmdSave_Click();
    // A save the disk refused was told by its box; the edits stay unsaved in the grid.
    return !dirty_;
}

void GridEditor::Form_Unload(int& Cancel) {
    if (!settle_edits()) Cancel = 1;
}

void GridEditor::mnuEnd_Click() { cmdEnd_Click(); }

void GridEditor::save_position() {
    if (save_position_) SavePos(st(), kind_.form_name, *this);
}

void GridEditor::mnuEditHelp_Click() {
    st().trace.line("Private Sub mnuEditHelp_Click()");
    Label1->clear();
    const char* const lines[] = {
        "\u3000\u3000\u3000\u3000\u3000\u3000\u3000「編集方法の説明」",
        "編集するセルにカーソルを合わせて 「 Ｅｎｔｅｒ 」 キーを押して下さい。",
        "セルが黄色に変わります。 空白欄なら文字を挿入して下さい。",
        "すでに入力されている欄の場合には、適宜、編集して下さい。",
        "「 Ｅｎｔｅｒ 」 キーを押せば確定します。",
        "小文字は大文字に自動変換されます。",
    };
    std::string text;
    for (const char* l : lines) text += std::string(l) + "\r\n\r\n";
    st().ui.msgbox(text, vbOKOnly, vbInformation, "\u3000\u3000編集方法の説明");
}

void GridEditor::Form_Resize() {
    QWidget* body = centralWidget();
    const int w = body->width();
    const int h = body->height();
    Grid->setGeometry(0, px_y(*this, kTopBand), std::max(0, w - px_x(*this, 5)), std::max(0, h - px_y(*this, kTopBand)));
    // As wide as the window less 100 twips, measured from the label's left edge.
    Label6->resize(std::max(0, w - Label6->x() - px_x(*this, 100)), Label6->height());
    Line1->setGeometry(0, 0, w, 2);
}

// ---- in-cell editing ----

int GridEditor::current_row() const {
    const QModelIndex i = Grid->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int GridEditor::current_column() const {
    const QModelIndex i = Grid->currentIndex();
    return i.isValid() ? i.column() : 0;
}

void GridEditor::set_current(int row, int column) {
    const QModelIndex i = model->index(row - 1, column);
    if (i.isValid()) Grid->setCurrentIndex(i);
}

bool GridEditor::editing() const { return !Text1->isHidden(); }

void GridEditor::CellEditOpen(char32_t k) {
    const QModelIndex i = Grid->currentIndex();
    if (!i.isValid() || i.column() < 1) return;
    edit_index_ = i;
    if (k <= 32) {
        Text1->setText(u(model->cell(i.row(), i.column())));
        Text1->end(false);
    } else {
        Text1->setText(typed_upper(QString::fromUcs4(&k, 1)));
        Text1->end(false);
    }
    Text1->setGeometry(Grid->visualRect(i));
    Text1->show();
    Text1->setFocus();
}

void GridEditor::CellEditCommit() {
    if (Text1->isHidden() || closing_edit_) return;
    const QModelIndex at = edit_index_;
    hide_edit_box();
    if (at.isValid() && model->set_cell(at.row(), at.column(), Text1->text().toStdString())) dirty_ = true;
}

void GridEditor::hide_edit_box() {
    closing_edit_ = true;
    // Hiding the focused edit box would pass the focus on to the forward trap, which moves
    // the current cell; the grid takes it first.
    if (Text1->hasFocus()) Grid->setFocus();
    Text1->hide();
    edit_index_ = {};
    closing_edit_ = false;
}

void GridEditor::grid_focus() {
    Grid->setFocus();
    // The grid's focus commits; a window that is not active gets no focus event.
    CellEditCommit();
}

void GridEditor::let_events_run() { QCoreApplication::processEvents(); }

void GridEditor::Text1_KeyDown(int key) {
    const int last_col = kGridColumns - 1;
    const int rows = model->rowCount();
    switch (key) {
    case Qt::Key_Escape:
        hide_edit_box();
        Grid->setFocus();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        grid_focus();
        let_events_run();
        int r = current_row();
        int c = current_column();
        if (c == last_col && r < rows) {
            r += 1;
            c = 0;
        }
        if (c != last_col) c += 1;
        set_current(r, c);
        return;
    }
    case Qt::Key_Up:
        grid_focus();
        let_events_run();
        if (current_row() > 1) set_current(current_row() - 1, current_column());
        return;
    case Qt::Key_Down:
        grid_focus();
        let_events_run();
        if (current_row() < rows) set_current(current_row() + 1, current_column());
        return;
    default:
        return;
    }
}

void GridEditor::Text2_GotFocus() {
    const int r = current_row();
    const int c = current_column();
    if (r > 0) {
        if (c < kGridColumns - 1) set_current(r, c + 1);
        else if (r < model->rowCount()) set_current(r + 1, 1);
    }
    let_events_run();
    grid_focus();
}

void GridEditor::Text3_GotFocus() {
    const int r = current_row();
    const int c = current_column();
    if (r > 0) {
        if (c >= 2) set_current(r, c - 1);
        else if (r >= 2) set_current(r - 1, kGridColumns - 1);
    }
    let_events_run();
    grid_focus();
}

bool GridEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == centralWidget() && event->type() == QEvent::Resize) {
        Form_Resize();
        return false;
    }
    if (watched == Grid) {
        switch (event->type()) {
        case QEvent::FocusIn:
            CellEditCommit();
            return false;
        case QEvent::KeyPress: {
            // A key the open edit box did not use comes up to the grid: it opens nothing.
            if (editing()) return false;
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) return false;
            if (k->key() == Qt::Key_F2) {
                CellEditOpen(32);
                return true;
            }
            const QString text = k->text();
            if (!text.isEmpty()) {
                const char32_t code = text.toUcs4().value(0);
                CellEditOpen(code);
                return true;
            }
            return false;
        }
        case QEvent::InputMethod: {
            // Text composed through an input method goes after the cell's text.
            auto* im = static_cast<QInputMethodEvent*>(event);
            if (im->commitString().isEmpty() && im->preeditString().isEmpty()) return false;
            CellEditOpen(32);
            QCoreApplication::sendEvent(Text1, event);
            return true;
        }
        default:
            return false;
        }
    }
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        switch (k->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            Text1_KeyDown(k->key());
            return true;
        default: {
            // What the user types goes in upper-cased; the text already in the box stays.
            const QString upper = typed_upper(k->text());
            if (upper == k->text()) return false;
            QKeyEvent typed(k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                            k->nativeModifiers(), upper, k->isAutoRepeat(), k->count(), k->device());
            QCoreApplication::sendEvent(Text1, &typed);
            return true;
        }
        }
    }
    if (watched == Text1 && event->type() == QEvent::InputMethod) {
        auto* im = static_cast<QInputMethodEvent*>(event);
        const QString upper = typed_upper(im->commitString());
        if (upper == im->commitString()) return false;
        QInputMethodEvent typed(im->preeditString(), im->attributes());
        typed.setCommitString(upper, im->replacementStart(), im->replacementLength());
        QCoreApplication::sendEvent(Text1, &typed);
        return true;
    }
    if (event->type() == QEvent::FocusIn) {
        if (watched == Text2) {
            Text2_GotFocus();
            return false;
        }
        if (watched == Text3) {
            Text3_GotFocus();
            return false;
        }
    }
    return Form::eventFilter(watched, event);
}

Grid4frm::Grid4frm(Forms& forms) : GridEditor(forms, kGrid4) {}
Grid5frm::Grid5frm(Forms& forms) : GridEditor(forms, kGrid5) {}

namespace {

template <class T>
void show_editor(Forms& forms) {
    if (T* w = forms.find<T>()) {
        w->showNormal();
        w->raise();
        w->activateWindow();
        return;
    }
    forms.get<T>()->show();
}

// Both editors, nullptr for one that is not open.
std::array<GridEditor*, 2> open_editors(Forms& forms) { return {forms.find<Grid4frm>(), forms.find<Grid5frm>()}; }

}  // namespace

void show_Grid4frm(Forms& forms) { show_editor<Grid4frm>(forms); }
void show_Grid5frm(Forms& forms) { show_editor<Grid5frm>(forms); }

bool close_grid_editors(Forms& forms) {
    // Each editor's unload asks about its own unsaved edits.
    bool closed = true;
    for (GridEditor* w : open_editors(forms))
        if (w && !w->unload()) closed = false;
    return closed;
}

bool settle_grid_edits(Forms& forms) {
    const std::array<GridEditor*, 2> editors = open_editors(forms);
    for (GridEditor* w : editors)
        if (w && !w->settle_edits()) {
            for (GridEditor* o : editors)
                if (o) o->keep_edits();
            return false;
        }
    return true;
}

void settle_grid_edits_at_end(Forms& forms) {
    for (GridEditor* w : open_editors(forms))
        if (w) {
            w->settle_edits();
            w->let_edits_go();
        }
}

}  // namespace wavecart
