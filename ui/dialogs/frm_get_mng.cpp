/*
 * Lists a log's calls in a grid and fills in the manager found for each. Form_Load or take_log
 * sets the log and show_calls numbers its calls. mnuGet_MNG_Click reads the log again and hands
 * its calls to get_mng_step, which searches the master, may go to the web through get_mng_callbook
 * and lets transcribed_manager choose. Results pass between methods in members, and the call
 * reaches the web look-up through Text2, so the order of steps matters. Events are handled during
 * a run, so flags and tests for a closed window guard it. Calls and managers are CP932, turned
 * into UTF-8 for display.
 */
#include "ui/dialogs/frm_get_mng.h"
#include "ui/dialogs/grid_editor.h"

#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/paths.h"
#include "core/input/input_open.h"
#include "core/pipeline/henkan_txt.h"
#include "core/pipeline/masters.h"
#include "core/settings/ini.h"
#include "core/settings/settings.h"
#include "core/web/call_lists.h"
#include "core/web/callbook.h"
#include "ui/controls.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/mainwindow/wavecart_open.h"
#include "ui/mng_status.h"
#include "ui/qt_ui.h"
#include "ui/window_pos.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wavecart {

namespace {

using opening::kBlack;
using opening::kGreen;
using opening::kLightBlue;

// The grid's columns 0 to 5: width in twips and header.
struct GridColumn {
    int twips;
    const char* header;
};
// The index is the grid column. write_headers and design_size count to 6 by hand, so a column
// added here needs both loops changed, and a cell written in get_mng_step.
constexpr GridColumn kColumns[] = {
    {600, "   No"},          {2050, " Calls"},  {2050, " search call"}, {2500, " Mng_Wavecart_full"},
    {1650, " Web Saerch"}, {1650, " 転記 MNG"},
};
// One more than kColumns has entries: the seventh column gets no header, width or text here, and
// design_size leaves it out of the window's width.
constexpr int kMngGridColumns = 7;
// The places of the record number in column 0.
constexpr int kNumberPlaces = 6;
// Rows the grid is built with; show_calls and a run replace the number by the count of calls plus
// the header row.
constexpr int kDesignedRows = 40;
// From this row on, the newest row is scrolled to the top of the grid.
constexpr long long kFirstScrolledRow = 30;

// q and cp are the two directions between stored CP932 text and Qt's strings. set_cell takes UTF-8
// instead, so CP932 values go through cp932_to_utf8 on their way to it.
QString q(const std::string& cp932) { return qs(cp932_to_utf8(cp932)); }
std::string cp(const QString& text) { return utf8_to_cp932(u8(text)); }

// A twip is 1/1440 inch, so 600 twips at 96 dpi give 600 * 96 / 1440 = 40 pixels. The division
// drops fractions: 2050 twips give 136. A widget that reports no resolution counts as 96 dpi.
int px_x(const QWidget& w, int twips) { return twips * (w.logicalDpiX() > 0 ? w.logicalDpiX() : 96) / 1440; }

// A number right-aligned in `width` characters; a longer number is shown whole.
std::string rset(long long n, size_t width) {
    // rset(7, 4) gives three blanks and "7"; rset(12345, 4) gives "12345". The size test also
    // keeps width - size, which is unsigned, from wrapping round to a huge count.
    std::string s = std::to_string(n);
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// The manager a conversion would transcribe for the call: by Check1 alone while the main
// window's web option (Check18) is off, else by its source order (Option10).
std::string transcribed_manager(const Settings& s, bool web_ticked, const std::string& master, const std::string& web) {
    // With Check18 off, a master "W3HNK" and a web result of blanks give "W3HNK", as blanks count
    // as no manager; a web result "K2PF" wins as long as Check1 is ticked.
    if (s.Check18 != "1") return web_ticked && !Trim(web).empty() ? web : master;
    // "0" takes the web result even when it is empty, with no fall back to the master. "1" prefers
    // the master and "2" the web, each falling back to the other when its first choice is blank; a
    // value outside these three gives no manager.
    if (s.Option10 == "0") return web;
    if (s.Option10 == "1") return !Trim(master).empty() ? master : web;
    if (s.Option10 == "2") return !Trim(web).empty() ? web : master;
    return {};
}

QLabel* label(QWidget* parent, const char* name, const char* caption = "") {
    auto* l = new QLabel(QString::fromUtf8(caption), parent);
    l->setObjectName(name);
    return l;
}

}  // namespace

// Builds the widgets and connects them; settings and the log come later, in Form_Load. The widgets
// have parents or go into the window's layouts, so Qt deletes them with the window.
frmGet_MNG::frmGet_MNG(Forms& forms) : Form(forms, "frmGet_MNG") {
    QMenuBar* bar = menuBar();
    mnuMain = bar->addAction(QString::fromUtf8("メイン画面"));
    mnuMain->setObjectName("mnuMain");
    mnuFileOpen = bar->addMenu(QString::fromUtf8("入力ファイル"));
    mnuFileOpen->setObjectName("mnuFileOpen");
    mnuFileOpen_all_txt_set = mnuFileOpen->addAction("zLog all or txt");
    mnuFileOpen_all_txt_set->setObjectName("mnuFileOpen_all_txt_set");
    mnuFileOpen_z_set = mnuFileOpen->addAction("zLog zlo");
    mnuFileOpen_z_set->setObjectName("mnuFileOpen_z_set");
    mnuFileOpen_rtcl_log_set_new = mnuFileOpen->addAction("RTCL log");
    mnuFileOpen_rtcl_log_set_new->setObjectName("mnuFileOpen_rtcl_log_set_new");
    mnuGet_MNG = bar->addAction(QString::fromUtf8("MNG取得"));
    mnuGet_MNG->setObjectName("mnuGet_MNG");
    mnuStop = bar->addAction(QString::fromUtf8("強制終了"));
    mnuStop->setObjectName("mnuStop");

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    auto* top = new QHBoxLayout;
    Check1 = new QCheckBox(QString::fromUtf8("Web でのＭＮＧ検索を実行"), central);
    Check1->setObjectName("Check1");
    Label1 = label(central, "Label1");
    Label2 = label(central, "Label2");
    cmdStop = new QPushButton("Stop", central);
    cmdStop->setObjectName("cmdStop");
    top->addWidget(Check1);
    top->addWidget(Label1, 1);
    top->addWidget(Label2);
    top->addWidget(cmdStop);
    v->addLayout(top);

    MSFlexGrid1 = new QTableWidget(kDesignedRows, kMngGridColumns, central);
    MSFlexGrid1->setObjectName("MSFlexGrid1");
    MSFlexGrid1->horizontalHeader()->hide();
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(MSFlexGrid1, 1);

    Frame1 = new QGroupBox(QString::fromUtf8(" Web にての ＭＮＧ 検索 "), central);
    Frame1->setObjectName("Frame1");
    auto* l = new QGridLayout(Frame1);
    Label13 = label(Frame1, "Label13", "検索間隔 ( sec )");
    Combo1 = new QComboBox(Frame1);
    Combo1->setObjectName("Combo1");
    // Editable, so an interval outside the listed 1 to 10 can be typed; Combo1_Change stores the
    // text as it stands, and mng_interval_seconds turns it into seconds at the time of the pause.
    Combo1->setEditable(true);
    Combo1->setMinimumWidth(56);
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName("Text2");
    cmdSubmit = new QPushButton("Submit", Frame1);
    cmdSubmit->setObjectName("cmdSubmit");
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName("Text1");
    Label41 = label(Frame1, "Label41", "Searching for : ");
    Label42 = label(Frame1, "Label42", "MNG : ");
    Label43 = label(Frame1, "Label43", "Date : ");
    Label44 = label(Frame1, "Label44", "Source : ");
    Label33 = label(Frame1, "Label33");
    Label34 = label(Frame1, "Label34");
    Label31 = label(Frame1, "Label31");
    Label32 = label(Frame1, "Label32");
    Label28 = label(Frame1, "Label28");
    Label30 = label(Frame1, "Label30");
    Label45 = label(Frame1, "Label45");
    l->addWidget(Label13, 0, 0);
    l->addWidget(Combo1, 0, 1);
    l->addWidget(Text2, 1, 0);
    l->addWidget(cmdSubmit, 1, 1);
    l->addWidget(Text1, 1, 2, 1, 2);
    l->addWidget(Label41, 2, 0);
    l->addWidget(Label33, 2, 1);
    l->addWidget(Label42, 2, 2);
    l->addWidget(Label34, 2, 3);
    l->addWidget(Label43, 3, 0);
    l->addWidget(Label31, 3, 1);
    l->addWidget(Label44, 3, 2);
    l->addWidget(Label32, 3, 3);
    l->addWidget(Label28, 4, 0, 1, 2);
    l->addWidget(Label30, 4, 2, 1, 2);
    l->addWidget(Label45, 5, 0, 1, 4);
    l->setColumnStretch(1, 1);
    l->setColumnStretch(3, 1);
    v->addWidget(Frame1);
    setCentralWidget(central);

    // Connected after all widgets exist, because the handlers reach for other widgets than their
    // own, for example Check1_Click for Label1.
    on_click(mnuMain, [this] { mnuMain_Click(); });
    on_click(mnuFileOpen_all_txt_set, [this] { mnuFileOpen_all_txt_set_Click(); });
    on_click(mnuFileOpen_z_set, [this] { mnuFileOpen_z_set_Click(); });
    on_click(mnuFileOpen_rtcl_log_set_new, [this] { mnuFileOpen_rtcl_log_set_new_Click(); });
    on_click(mnuGet_MNG, [this] { mnuGet_MNG_Click(); });
    on_click(mnuStop, [this] { mnuStop_Click(); });
    on_click(Check1, [this] { Check1_Click(); });
    on_click(cmdSubmit, [this] { cmdSubmit_Click(); });
    on_click(cmdStop, [this] { cmdStop_Click(); });
    on_change(Text2, [this] { Text2_Change(); });
    on_change(Combo1, [this] { Combo1_Change(); });
    // 13 is the carriage return code, the one key Text2_KeyPress acts on.
    connect(Text2, &QLineEdit::returnPressed, this, [this] { Text2_KeyPress(13); });
}

void frmGet_MNG::Form_Load() {
    AppState& s = st();
    ini::LoadPos_frmGet_MNG(s, *this);
    guarded(s, "Private sub Form_Load_GetMng()", [&] {
        // The window's own log starts as the main window's current input.
        in_name_ = s.input.in_name;
        f_type_ = s.input.f_type;
        in_name_set_flag_ = s.input.in_name_set_flag;
        set_text(Text1, QString::fromUtf8(kSampleCall));
        // Filling the list changes the box's text: the setting is taken first.
        std::string interval = s.settings.GetMng_Interval;
        // With no interval stored, the window starts with "2".
        if (interval.empty()) interval = "2";
        Combo1->clear();
        for (int i = 1; i <= 10; ++i) Combo1->addItem(QString::number(i));
        set_text(Combo1, q(interval));
        // Stored again because Combo1_Change may have written an item's text, such as "1", into
        // the setting while the list was filled.
        s.settings.GetMng_Interval = interval;
        page_path_ = s.drive_path / kCallbookPageFile;
        // Needs in_name_, f_type_ and in_name_set_flag_ from above, since it lists the log's calls
        // straight away when the flag is 1.
        init_grid();
        // A reference to the flag held by Forms, outside this window, so the choice is still there
        // when the window loads again. Empty means not chosen yet and counts as ticked.
        std::string& flag = forms().GetMng_web_flag;
        if (flag.empty()) flag = "1";
        if (flag != "1") {
            set_value(Check1, 0);
            set_fore_qb(Check1, kBlack);
        } else {
            set_value(Check1, 1);
            set_fore_qb(Check1, kLightBlue);
        }
        set_caption();
        // show_calls may already have enabled the command on the strength of a file name; the
        // final state at load follows in_name_set_flag_ alone.
        mnuGet_MNG->setEnabled(false);
        if (in_name_set_flag_ == 1) mnuGet_MNG->setEnabled(true);
    });
}

QSize frmGet_MNG::design_size() const {
    // Wide enough that the six columns with texts stand in the grid beside its scroll bar;
    // as tall as the controls like to be.
    int grid = 2 * MSFlexGrid1->frameWidth() + MSFlexGrid1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, MSFlexGrid1);
    // Reads the actual column widths, so the result fits only after write_headers has set them.
    for (int c = 0; c < 6; ++c) grid += MSFlexGrid1->columnWidth(c);
    const QMargins m = centralWidget()->layout()->contentsMargins();
    return {grid + m.left() + m.right(), centralWidget()->sizeHint().height()};
}

void frmGet_MNG::save_position() { ini::SavePos_frmGet_MNG(st(), *this); }

void frmGet_MNG::set_caption() { setWindowTitle(qs(path_text(in_name_) + " ＭＮＧ取得\u3000")); }

void frmGet_MNG::mnuMain_Click() {
    // This item stays enabled during a run. get_mng_step and the loop in mnuGet_MNG_Click test for
    // the unloading and stop.
    guarded_untraced(st(), [&] { unload(); });
}

void frmGet_MNG::Check1_Click() {
    guarded_untraced(st(), [&] {
        if (value(Check1) == 1) {
            // A run reads the box itself anew for each call, so a change made halfway applies from
            // the next call on.
            forms().GetMng_web_flag = "1";
            set_fore_qb(Check1, kLightBlue);
        } else {
            forms().GetMng_web_flag = "0";
            set_fore_qb(Check1, kBlack);
        }
        Label1->clear();
        ini::ini_write_new(st());
    });
}

// One interval serves both windows: the main window's box follows (its own change handler
// stores the setting), so Convert and this window never pace by different values.
void frmGet_MNG::Combo1_Change() {
    guarded_untraced(st(), [&] {
        st().settings.GetMng_Interval = cp(Combo1->currentText());
        // Without a main window the setting has already been stored by the line above.
        if (Wavecart* main = forms().find<Wavecart>()) set_text(main->Combo1, Combo1->currentText());
    });
}

void frmGet_MNG::cmdSubmit_Click() {
    guarded_untraced(st(), [&] {
        // The button works only while the configured search address is the call look-up service;
        // Enter in Text2 goes to the look-up without this test.
        if (Trim(st().settings.mng_search_url) == kCallLookupService) get_mng_callbook();
    });
}

void frmGet_MNG::Text2_Change() {
    // Typing " ja1" leaves "JA1". If setText brings the handler in again, the text already equals
    // its trimmed upper-case form, so the second pass sets nothing and the recursion ends.
    const std::string upper = upper_cp932(Trim(cp(Text2->text())));
    const QString text = q(upper);
    if (Text2->text() != text) Text2->setText(text);
    Text2->setCursorPosition(static_cast<int>(text.size()));
}

void frmGet_MNG::Text2_KeyPress(int KeyAscii) {
    if (KeyAscii == 13) get_mng_callbook();
}

// Ends the program, after a grid editor holding unsaved edits has asked about them; a save
// that failed keeps the program going.
void frmGet_MNG::cmdStop_Click() {
    st().ui.do_events();
    if (!settle_grid_edits(forms())) return;
    st().ui.end_program(0);
}

void frmGet_MNG::mnuStop_Click() { cmdStop_Click(); }

// --- the grid ---

void frmGet_MNG::set_cell(long long row, int column, const std::string& utf8) {
    // The row must exist already, so callers set the row count first. An existing item is reused;
    // a new one belongs to the grid, and clearContents deletes it again.
    const int r = static_cast<int>(row);
    if (auto* item = MSFlexGrid1->item(r, column)) {
        item->setText(qs(utf8));
    } else {
        MSFlexGrid1->setItem(r, column, new QTableWidgetItem(qs(utf8)));
    }
}

void frmGet_MNG::write_headers() {
    // Qt's own headers are hidden and row 0 holds the titles instead. That is why calls start at
    // row 1 and the row count is one more than the calls.
    MSFlexGrid1->setCurrentCell(0, 0);
    for (int c = 0; c < 6; ++c) {
        int width = px_x(*this, kColumns[c].twips);
        // The record number stands in six places: the column shows six digits whole.
        if (c == 0) width = std::max(width, format_cell_width(MSFlexGrid1, QString(kNumberPlaces, u'#')));
        MSFlexGrid1->setColumnWidth(c, width);
        set_cell(0, c, kColumns[c].header);
    }
}

void frmGet_MNG::init_grid() {
    write_headers();
    if (in_name_set_flag_ == 1) ListCalls();
}

void frmGet_MNG::show_progress(long long done) {
    Label2->setText(qs(rset(done, 4) + " / " + rset(total_, 4)));
    // Paints at once, as a run does not return to the event loop between calls.
    Label2->repaint();
}

void frmGet_MNG::ListCalls() {
    guarded_untraced(st(), [&] { show_calls(read_log_calls(st().trace, in_name_, call_log_kind(f_type_))); });
}

void frmGet_MNG::show_calls(const std::vector<std::string>& calls) {
    MSFlexGrid1->hide();
    // Wipes row 0 too, so the headers are written again below. For an input type of kind None the
    // grid stays blank, and total_ and row_count_ keep their values.
    MSFlexGrid1->clearContents();
    MSFlexGrid1->show();
    if (call_log_kind(f_type_) != CallLogKind::None) {
        write_headers();
        total_ = static_cast<long long>(calls.size());
        row_count_ = 0;
        show_progress(0);
        // 120 calls need 121 rows, numbered 0 to 120. This has to come before set_cell writes into
        // them.
        MSFlexGrid1->setRowCount(static_cast<int>(total_ + 1));
        for (const std::string& call : calls) {
            ++row_count_;
            set_cell(row_count_, 0, rset(row_count_, kNumberPlaces));
            set_cell(row_count_, 1, " " + cp932_to_utf8(call));
        }
    }
    if (!in_name_.empty()) mnuGet_MNG->setEnabled(true);
}

// --- picking a log ---

std::optional<std::filesystem::path> frmGet_MNG::choose_log(const std::string& filter, const std::string& folder_cp932,
                                                             const std::string& tail) {
    OpenDialogInfo info = opening::folder_dialog(filter, folder_cp932, tail);
    if (ShowOpenDialog(st().ui, info) == 0) return std::nullopt;
    // Anything but exactly one named file counts as cancelled.
    if (info.FileNames.size() != 1 || info.FileNames[0].empty()) return std::nullopt;
    const std::filesystem::path chosen(info.FileNames[0]);
    check_input_readable(chosen);
    return chosen;
}

void frmGet_MNG::take_log(const std::filesystem::path& log, const char* f_type) {
    const std::vector<std::string> calls = read_log_calls(st().trace, log, call_log_kind(f_type));
    in_name_ = log;
    in_name_set_flag_ = 1;
    // Set before show_calls, which decides by f_type_ whether to list and by in_name_ whether to
    // enable the retrieval.
    f_type_ = f_type;
    show_calls(calls);
    set_caption();
}

void frmGet_MNG::mnuFileOpen_all_txt_set_Click() {
    guarded_untraced(st(), [&] {
        const auto chosen = choose_log("テキストファイル(*.all;*.txt)|*.all;*.txt|", st().settings.all_dir,
                                       "\u3000の ＊．ａｌｌ\u3000または\u3000＊．ｔｘｔ\u3000 ファイルを  開く ....");
        if (!chosen) return;
        const std::string name = chosen->filename().string();
        // The last three bytes stand for the extension, in upper case, so "TEST.Txt" gives "TXT"
        // and is taken as "txt". The length test keeps substr from being given a start before the
        // beginning of a shorter name.
        const std::string ext = upper_cp932(name.size() >= 3 ? name.substr(name.size() - 3) : name);
        // A file of another kind is not taken: the window's log stays as it was.
        if (ext != "ALL" && ext != "TXT") return;
        take_log(*chosen, ext == "ALL" ? "all" : "txt");
    });
}

void frmGet_MNG::mnuFileOpen_z_set_Click() {
    guarded_untraced(st(), [&] {
        const auto chosen = choose_log("バイナリーファイル(*.zlo)|*.zlo|", st().settings.zlo_dir,
                                       "\u3000の ＊．ｚｌｏ ファイルを  開く ....");
        if (!chosen) return;
        take_log(*chosen, "zlo");
    });
}

void frmGet_MNG::mnuFileOpen_rtcl_log_set_new_Click() {
    guarded_untraced(st(), [&] {
        const auto chosen = choose_log("RTCL テキストファイル( *.log )|*.log|", st().settings.log_dir,
                                       "\u3000のＲＴＣＬ 新 ＊．ｌｏｇ ファイルを  開く ....");
        if (!chosen) return;
        take_log(*chosen, "log");
    });
}

// --- the manager master and the web ---

void frmGet_MNG::read_MNG_z_full_mp() {
    // The conversion's flag of its own copy stays as it was.
    AppState& s = st();
    const bool conversion_loaded = s.mng_mas_loaded;
    try {
        // The qualification is needed: inside the class the plain name would find this method
        // itself. The data go into the copy held by Forms, so a window loaded later finds it
        // filled.
        wavecart::read_MNG_z_full_mp(s, forms().getmng_master);
    } catch (...) {
        // Put back on failure as well, before the error goes on to the caller's guard; otherwise a
        // failed load here could change what the conversion believes about its own copy.
        s.mng_mas_loaded = conversion_loaded;
        throw;
    }
    s.mng_mas_loaded = conversion_loaded;
}

std::string frmGet_MNG::get_mng_mas(const std::string& call) const {
    return forms().getmng_master.mng.get_mng_mas(call);
}

void frmGet_MNG::get_mng_callbook() {
    // An Enter or a Submit while a page loads does not start a second look-up inside it.
    const LookupGuard guard(looking_up_);
    if (guard.busy()) return;
    guarded_untraced(st(), [&] {
        AppState& s = st();
        // The call comes from Text2 and not from a parameter, so get_mng_step has to fill that box
        // before calling.
        const std::string call = upper_cp932(Trim(cp(Text2->text())));
        set_text(Text1, q(call));
        web_result_.clear();
        const CallbookLookup r =
            look_up_callbook(s.settings.callbook_url, page_path_, call, [&s] { s.ui.do_events(); }, fetch_limits);
        // Set on Found alone. With the other outcomes it stays empty, which transcribed_manager
        // reads as no web manager.
        if (r.outcome == CallbookLookup::Outcome::Found) web_result_ = r.manager;
        for (QLabel* l : {Label28, Label30, Label31, Label32, Label33, Label34}) l->clear();
        set_fore_qb(Label33, kGreen);
        Label33->setText(q(call));
        // In a run this is the master's manager for the same call, as get_mng_step searches the
        // master before it goes to the web.
        Label28->setText(qs("Mngテキスト ： " + cp932_to_utf8(mng_mas_result_)));
        switch (r.outcome) {
            case CallbookLookup::Outcome::Found:
                Label34->setText(q(web_result_));
                show_mng_status(Label45, MngStatus::Found);
                break;
            case CallbookLookup::Outcome::None:
                show_mng_status(Label45, MngStatus::None);
                break;
            // A missing address and a failed fetch look the same on Label45 except for the reason.
            case CallbookLookup::Outcome::NotSet:
            case CallbookLookup::Outcome::Failed:
                show_mng_status(Label45, MngStatus::Failed, r.reason);
                break;
        }
        set_fore_qb(Label30, kLightBlue);
        Label30->setText(qs("Set MNG : " + cp932_to_utf8(mng_set_)));
        repaint();
    });
}

// --- the run ---

void frmGet_MNG::get_mng_step(const std::string& call, long long row) {
    // Clears the results of the previous call first, so a manager found for one call cannot show
    // up in the row of the next when the web is not asked or finds nothing.
    AppState& s = st();
    // Handling events can close the window, so this is asked after do_events and after the pause,
    // before the widgets are touched again.
    auto gone = [this] { return !is_loaded() || is_unloading(); };
    mng_mas_result_.clear();
    web_result_.clear();
    mng_via_.clear();
    mng_search_call_ = call;
    s.ui.do_events();
    if (gone()) return;
    mng_mas_result_ = get_mng_mas(mng_search_call_);
    const bool web = value(Check1) == 1;
    if (web) {
        // Hands the call to get_mng_callbook, which reads it from this box.
        set_text(Text2, q(call));
        // The same pause before each look-up as the conversion makes, to spare the
        // service; a look-up without an address fetches nothing and waits for nothing.
        if (callbook_address_set(s.settings.callbook_url)) {
            // The interval is read for each call, so a change made in Combo1 during a run counts
            // from the next pause.
            wait_with_events(s.ui, mng_interval_seconds(s.settings.GetMng_Interval), clock);
            if (gone()) return;
        }
        get_mng_callbook();
    }
    mng_via_ = transcribed_manager(s.settings, web, mng_mas_result_, web_result_);
    if (row >= kFirstScrolledRow) {
        // The number cell normally exists from the listing. A row new since then, because the log
        // has grown, has none yet and is not scrolled to.
        if (QTableWidgetItem* item = MSFlexGrid1->item(static_cast<int>(row), 0)) {
            MSFlexGrid1->scrollToItem(item, QAbstractItemView::PositionAtTop);
        }
    }
    // Number and call are written again because the run read the log afresh, and it may differ
    // from the list on show.
    set_cell(row, 0, rset(row, kNumberPlaces));
    set_cell(row, 1, " " + cp932_to_utf8(call));
    set_cell(row, 2, " " + cp932_to_utf8(mng_search_call_));
    set_cell(row, 3, " " + cp932_to_utf8(mng_mas_result_));
    set_cell(row, 4, " " + cp932_to_utf8(web_result_));
    set_cell(row, 5, " " + cp932_to_utf8(mng_via_));
    show_progress(row);
}

void frmGet_MNG::mnuGet_MNG_Click() {
    if (running_) return;  // the menu is off during a run; a queued click does nothing
    running_ = true;
    // The commands that would start another run or change the log wait for the end.
    struct RunScope {
        frmGet_MNG& w;
        bool get_enabled;
        // Remembers whether the command was enabled, so the end of the run restores that state
        // instead of simply enabling it.
        explicit RunScope(frmGet_MNG& f) : w(f), get_enabled(f.mnuGet_MNG->isEnabled()) {
            w.mnuGet_MNG->setEnabled(false);
            // Picking a log would let show_calls reset total_, row_count_ and the rows under the
            // running loop.
            w.mnuFileOpen->setEnabled(false);
        }
        // Runs however the run ends: finished, stopped by an error or left because the window
        // closed. The window object and its menus must therefore outlive an unload during the run.
        ~RunScope() {
            w.mnuGet_MNG->setEnabled(get_enabled);
            w.mnuFileOpen->setEnabled(true);
            w.running_ = false;
        }
    } scope(*this);
    // The scope above stands outside the guarded part, so the commands stay off until the guard
    // has dealt with an error.
    guarded_untraced(st(), [&] {
        AppState& s = st();
        Label1->clear();
        write_headers();
        s.ui.do_events();
        row_count_ = 0;
        // Loaded by the first run and kept for later ones. A failure ends the run here, before any
        // call is looked up.
        if (!forms().getmng_master.mng_mas_loaded) read_MNG_z_full_mp();
        const CallLogKind kind = call_log_kind(f_type_);
        if (kind == CallLogKind::Zlo) s.trace.line("Private sub read_zlog_zlo()");
        const std::vector<std::string> calls = read_log_calls(s.trace, in_name_, kind);
        if (kind != CallLogKind::None) {
            total_ = static_cast<long long>(calls.size());
            // Fits the grid to the log as just read; cells of rows that remain keep their earlier
            // contents until their call's turn comes.
            MSFlexGrid1->setRowCount(static_cast<int>(total_ + 1));
        }
        for (const std::string& call : calls) {
            ++row_count_;
            get_mng_step(call, row_count_);
            // get_mng_step returns without a word when the window has gone, so the loop asks for
            // itself; leaving here also skips the message that the run is complete.
            if (!is_loaded() || is_unloading()) return;
        }
        MSFlexGrid1->viewport()->update();
        set_fore_qb(Label1, kLightBlue);
        Label1->setText(QString::fromUtf8("ＭＮＧ取得終了"));
    });
}

}  // namespace wavecart
