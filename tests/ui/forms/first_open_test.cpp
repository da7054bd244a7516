// Every window the program opens, opened the first time on a fresh program folder (no
// stored position): it shows all its controls inside the window, no caption is cut, the
// grids show the columns they must, and the window stands over the main window, not at
// the screen's corner.
#include "core/pipeline/logbook_record.h"
#include "tests/support/starter_program.h"
#include "ui/dialogs/frm_check_bak_qso_mas.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_date.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/dialogs/frm_disp_rtcl.h"
#include "ui/dialogs/frm_download.h"
#include "ui/dialogs/frm_get_mng.h"
#include "ui/dialogs/frm_ketasu.h"
#include "ui/dialogs/frm_mode.h"
#include "ui/dialogs/frm_rmk_rireki_sel.h"
#include "ui/dialogs/frm_rmks_sel.h"
#include "ui/dialogs/frm_rtcl_v4.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/dialogs/read_master.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/window_pos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <type_traits>

namespace wavecart::test {
namespace {

// The path from a widget up to the window, as a name for messages.
std::string path_of(const QWidget* w, const QWidget* window) {
    std::string out;
    for (const QWidget* p = w; p && p != window; p = p->parentWidget()) {
        const std::string name = p->objectName().isEmpty() ? p->metaObject()->className() : p->objectName().toStdString();
        out = out.empty() ? name : name + "/" + out;
    }
    return out;
}

// The program's own controls: named, and not one of Qt's inner parts.
bool is_control(const QWidget* w) { return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_"); }

// Controls that do not lie wholly inside every widget they sit in, up to the window.
std::vector<std::string> controls_outside(const QWidget& window) {
    std::vector<std::string> out;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || !is_control(w) || w->isWindow()) continue;
        for (const QWidget* a = w->parentWidget(); a; a = a->parentWidget()) {
            const QRect r(w->mapTo(a, QPoint(0, 0)), w->size());
            if (!a->rect().contains(r)) {
                out.push_back(path_of(w, &window) + " outside " + path_of(a, &window));
                break;
            }
            if (a == &window) break;
        }
    }
    // Menus and toolbar buttons that did not fit go behind an extension button.
    for (const QWidget* ext : window.findChildren<QWidget*>())
        if (ext->isVisible() && (ext->objectName() == "qt_menubar_ext_button" || ext->objectName() == "qt_toolbar_ext_button"))
            out.push_back(path_of(ext->parentWidget(), &window) + " hides entries behind its extension button");
    return out;
}

// The width a caption takes in the control's font.
int text_width(const QWidget* w, const QString& text) { return w->fontMetrics().horizontalAdvance(text); }

// Captions that do not fit their control.
std::vector<std::string> cut_captions(const QWidget& window) {
    std::vector<std::string> out;
    auto cut = [&](const QWidget* w, const QString& text, int need, int room) {
        if (need > room)
            out.push_back(path_of(w, &window) + " \"" + text.toStdString() + "\" needs " + std::to_string(need) +
                          " px, has " + std::to_string(room));
    };
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        const QStyle* style = w->style();
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            if (l->wordWrap()) {
                cut(l, l->text(), l->heightForWidth(l->width()), l->height());
                continue;
            }
            const QFontMetrics fm = l->fontMetrics();
            const int indent = l->indent() >= 0 ? l->indent() : l->frameWidth() > 0 ? fm.horizontalAdvance('x') / 2 : 0;
            const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            const QSize need = fm.size(0, l->text());
            cut(l, l->text(), need.width() + indent, room.width());
            cut(l, l->text(), need.height(), room.height());
        } else if (const auto* b = qobject_cast<const QPushButton*>(w)) {
            // The margin the style gives a button's caption, and the frame on each side.
            const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            cut(b, b->text(), text_width(b, b->text()) + margin + 2 * frame, b->width());
        } else if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
            const auto* b = static_cast<const QAbstractButton*>(w);
            QStyleOptionButton opt;
            opt.initFrom(b);
            opt.text = b->text();
            const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
            const QRect room =
                style->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
            cut(b, b->text(), text_width(b, b->text()), room.width());
        } else if (const auto* g = qobject_cast<const QGroupBox*>(w)) {
            cut(g, g->title(), text_width(g, g->title()), g->contentsRect().width());
        } else if (const auto* t = qobject_cast<const QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (!t->rect().contains(t->tabRect(i))) out.push_back(path_of(t, &window) + " tab " + t->tabText(i).toStdString() + " out of view");
        }
    }
    return out;
}

// A grid whose leading columns and rows must be wholly in view, their texts whole.
struct GridRule {
    const char* grid;
    int columns;
    int rows;
};

std::vector<std::string> grid_faults(const QWidget& window, const GridRule& g) {
    std::vector<std::string> out;
    const auto* view = window.findChild<QTableView*>(g.grid);
    if (!view) return {std::string(g.grid) + " not found"};
    const QWidget* port = view->viewport();
    for (int c = 0; c < g.columns; ++c) {
        const int right = view->columnViewportPosition(c) + view->columnWidth(c);
        if (view->isColumnHidden(c) || view->columnViewportPosition(c) < 0 || right > port->width())
            out.push_back(std::string(g.grid) + " column " + std::to_string(c) + " ends at " + std::to_string(right) +
                          " of " + std::to_string(port->width()));
        // The width the grid itself asks for to show what the column holds (its item
        // delegate with the style's cell margins, and the grid line).
        const int need = static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(c);
        if (view->columnWidth(c) < need)
            out.push_back(std::string(g.grid) + " column " + std::to_string(c) + " is " +
                          std::to_string(view->columnWidth(c)) + " px, needs " + std::to_string(need));
    }
    for (int r = 0; r < g.rows; ++r) {
        const int bottom = view->rowViewportPosition(r) + view->rowHeight(r);
        if (view->rowViewportPosition(r) < 0 || bottom > port->height())
            out.push_back(std::string(g.grid) + " row " + std::to_string(r) + " ends at " + std::to_string(bottom) +
                          " of " + std::to_string(port->height()));
    }
    return out;
}

// A typical contact of the logbook import files.
void write_outputs(Program& p) {
    LogbookRecord r;
    r.Call = "JA1ABC";
    r.Date = "24/03/09";
    r.Time = "09:15U";
    r.His = "599";
    r.My = "599";
    r.Freq = "7";
    r.Mode = "CW";
    r.Code = "100105";
    r.QSL = "J";
    r.Rmks1 = "%ALLJA1%";
    r.Flag = "8";
    p.st.input.out_name_ham_n = p.P / "contest_hn.csv";
    p.st.input.out_name_con_n = p.P / "contest_cn.csv";
    write_logbook_file(p.st.input.out_name_ham_n, {r});
    write_logbook_file(p.st.input.out_name_con_n, {r});
}

struct WindowCase {
    const char* name;
    bool internet;  // the internet option on
    std::function<QWidget*(Program&, Wavecart*)> open;
    std::vector<GridRule> grids;
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

// Runs the main window's command and gives the window of class W it opened.
template <class W, void (Wavecart::*command)()>
QWidget* by(Program& p, Wavecart* main) {
    (main->*command)();
    return p.forms.find<W>();
}

// The output files made first, for the grid editors.
template <class W, void (Wavecart::*command)()>
QWidget* on_outputs(Program& p, Wavecart* main) {
    write_outputs(p);
    return by<W, command>(p, main);
}

// The RTCL converter window's viewer of a file it made.
template <class Viewer>
QWidget* converter_viewer(Program& p, Wavecart* main) {
    main->mnu_rtcl_new4_Click();
    frmRTCL_v4* c = p.forms.find<frmRTCL_v4>();
    const bool txt = std::is_same_v<Viewer, frmDisp3>;
    fs::path& made = txt ? c->disp_name_txt : c->disp_name_all;
    made = p.P / (txt ? "contest.txt" : "contest.all");
    write_file(made, txt ? "zLog for Windows Text File\r\n" : "zLog for Windows Version 2.0\r\n");
    if (txt)
        c->mnuOutFile_txt_Click();
    else
        c->mnuOutFile_all_Click();
    return p.forms.find<Viewer>();
}

const WindowCase kWindows[] = {
    {"Wavecart", false, [](Program&, Wavecart* main) -> QWidget* { return main; }, {}},
    {"read_master", false,
     [](Program& p, Wavecart*) -> QWidget* {
         p.forms.get<read_master>()->show();
         return p.forms.find<read_master>();
     },
     {}},
    {"frmConfig", false, by<frmConfig, &Wavecart::mnuConfig_Click>, {}},
    {"frmDisp", false, by<frmDisp, &Wavecart::mnuDisp_Wavecart_ini_Click>, {}},
    {"frmDisp_ReadMe", false, by<frmDisp, &Wavecart::mnuDisp_Pelk_Click>, {}},
    {"frmRmks_sel", false, by<frmRmks_sel, &Wavecart::mnuEdit_Rmks_Click>, {}},
    {"frmRmk_Rireki_sel", false, by<frmRmk_Rireki_sel, &Wavecart::cmdRireki_Click>, {}},
    {"frmKetasu", false, by<frmKetasu, &Wavecart::cmdKetasu_Click>, {}},
    {"frmDate", false, by<frmDate, &Wavecart::cmdDate_Click>, {}},
    {"Grid4frm", false, on_outputs<Grid4frm, &Wavecart::cmdDisp_ham_n_new_Click>, {{"Grid4", 8, 1}}},
    {"Grid5frm", false, on_outputs<Grid5frm, &Wavecart::cmdDisp_con_n_new_Click>, {{"Grid5", 8, 1}}},
    {"frmCheck_bak_qso_mas", false, by<frmCheck_bak_qso_mas, &Wavecart::cmdCheck_bak_qso_mas_Click>, {{"Grid1", 2, 6}}},
    {"frmMode", false, by<frmMode, &Wavecart::mnuMode_Click>, {}},
    {"frmRTCL_v4", false, by<frmRTCL_v4, &Wavecart::mnu_rtcl_new4_Click>, {}},
    {"frmDisp3", false, converter_viewer<frmDisp3>, {}},
    {"frmDisp4", false, converter_viewer<frmDisp4>, {}},
    {"frmGet_MNG", false, by<frmGet_MNG, &Wavecart::mnuGet_MNG_Click>, {{"MSFlexGrid1", 6, 1}}},
    {"frmDownLoad", true, by<frmDownLoad, &Wavecart::mnuDownload_Click>, {}},
};

// Every control and caption of the window whole, and the grids' leading cells.
void expect_whole(const QWidget& w, const WindowCase& c) {
    for (const std::string& f : controls_outside(w)) ADD_FAILURE() << f;
    for (const std::string& f : cut_captions(w)) ADD_FAILURE() << f;
    for (const GridRule& g : c.grids)
        for (const std::string& f : grid_faults(w, g)) ADD_FAILURE() << f;
}

// Closes the window as its user does, which stores its position: the grid editors through
// their "back to the main window" menu, the others by unloading.
void close_window(QWidget* w) {
    if (auto* g = qobject_cast<GridEditor*>(w))
        g->mnuMain->trigger();
    else
        static_cast<Form*>(w)->unload();
    Forms::destroy_unloaded();
}

// Starts the program, with the internet option on where the case needs it, and opens the
// case's window; nullptr when it did not come up. `over` gets where the main window stood
// before (an opener may hide it).
QWidget* start_and_open(Program& p, const WindowCase& c, QRect* over = nullptr) {
    if (c.internet) p.set_config("inet_flag=NO", "inet_flag=OK");
    if (!p.start()) return nullptr;
    Wavecart* main = p.forms.find<Wavecart>();
    if (!main || !main->isVisible()) return nullptr;
    QApplication::processEvents();
    if (over) *over = main->frameGeometry();
    QWidget* w = c.open(p, main);
    if (w && w->isVisible()) QApplication::processEvents();
    return w && w->isVisible() ? w : nullptr;
}

class FirstOpen : public testing::TestWithParam<WindowCase> {};

TEST_P(FirstOpen, ShowsEveryControlWholeOverTheMainWindow) {
    const WindowCase& c = GetParam();
    Program p;
    QRect over;
    QWidget* w = start_and_open(p, c, &over);
    ASSERT_NE(w, nullptr);
    const Wavecart* main = p.forms.find<Wavecart>();

    expect_whole(*w, c);

    const QRect frame = w->frameGeometry();
    const QRect screen = w->screen()->availableGeometry();
    EXPECT_NE(frame.topLeft(), screen.topLeft()) << "at the screen's corner";
    EXPECT_TRUE(screen.contains(frame.topLeft())) << "off the screen";
    if (w == main) {
        // The main window itself stands in the middle of the screen (give or take its frame,
        // which the window system adds once the window is up).
        EXPECT_LE((frame.center() - screen.center()).manhattanLength(), 8);
    } else {
        EXPECT_TRUE(over.contains(frame.center())) << "not over the main window";
    }
    p.forms.unload_all();
}

// Closes the window as its user does (the main window stores its position as the program's
// end does) and checks that the size it stored is the size it had; a window that stores no
// position is left out. The position file is written anew from what it stores.
void close_storing(AppState& st, const std::string& section, QWidget* w, bool main) {
    const FormRect had = GetFormNormalRect(placement_of(*w));
    fs::remove(st.strPath / kPositionFile);
    if (main)
        ini::SavePos_Wavecart(st, *w);
    else
        close_window(w);
    const RestoredPosition stored = LoadPos(st, section);
    if (!stored.Width) return;
    EXPECT_EQ(*stored.Width, std::lround(had.Width)) << "stored width";
    EXPECT_EQ(*stored.Height, std::lround(had.Height)) << "stored height";
}

std::string size_text(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The window opened again in the same run and made larger by its user, then after restarts
// with the position file the first run left and with stored sizes too small for the
// controls (one far too small, written with other captions or another font, the least size
// the window can be given, which an earlier version stored, and sizes just under that and
// just under its design size): it keeps
// what it needs every time; a size too small opens as at a first opening on a fresh folder,
// a larger one the user gave it wins; and the size it stores is the size it had.
TEST_P(FirstOpen, OpensWholeAgainAndAfterARestart) {
    const WindowCase& c = GetParam();
    Program p;
    QWidget* w = start_and_open(p, c);
    ASSERT_NE(w, nullptr);
    Wavecart* main = p.forms.find<Wavecart>();
    const bool is_main = w == main;
    const std::string section = w->objectName().toStdString();
    const QSize first = w->size();
    const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
    QSize larger = first;
    if (!is_main) {
        // A window that stores its position stored the size it had.
        close_storing(p.st, section, w, false);
        SCOPED_TRACE("opened again in the same run");
        // The main window again, where closing the window's opener took it away.
        Wavecart* again = p.forms.get<Wavecart>();
        again->show();
        w = c.open(p, again);
        ASSERT_TRUE(w && w->isVisible());
        QApplication::processEvents();
        expect_whole(*w, c);
        EXPECT_EQ(size_text(w->size()), size_text(first));
        // Its user makes it larger, as far as it may grow.
        w->resize(first + QSize(40, 30));
        QApplication::processEvents();
        larger = w->size();
        close_storing(p.st, section, w, false);
        // A window that stores no position opens at its first size after a restart.
        if (!LoadPos(p.st, section).Width) larger = first;
    } else {
        main->resize(first + QSize(40, 30));
        QApplication::processEvents();
        larger = main->size();
        close_storing(p.st, section, main, true);
    }
    p.forms.unload_all();

    const struct {
        const char* what;
        QSize stored;  // empty: the position file the first run left
        QSize expected;
    } restarts[] = {
        {"opened after a restart", {}, larger},
        {"opened after a restart with a small stored size", {120, 90}, first},
        {"opened after a restart with the least size, which an earlier version stored", least, first},
        {"opened after a restart with a size just under the least",
         (least - QSize(1, 1)).expandedTo(QSize(1, 1)), first},
        {"opened after a restart with a size just under the design size", first - QSize(1, 1), first},
    };
    for (const auto& r : restarts) {
        SCOPED_TRACE(r.what);
        Program again;
        if (r.stored.isValid()) {
            again.st.strPath = again.P;
            WindowPlacement small;
            small.left = 100;
            small.top = 80;
            small.width = r.stored.width();
            small.height = r.stored.height();
            SavePos(again.st, section, small);
            ASSERT_NE(read_file(again.P / kPositionFile).find("[Position_" + section + "]"), std::string::npos);
        } else if (fs::exists(p.P / kPositionFile)) {
            fs::copy_file(p.P / kPositionFile, again.P / kPositionFile, fs::copy_options::overwrite_existing);
        }
        w = start_and_open(again, c);
        ASSERT_NE(w, nullptr);
        expect_whole(*w, c);
        EXPECT_EQ(size_text(w->size()), size_text(r.expected));
        close_storing(again.st, section, w, is_main);
        again.forms.unload_all();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, FirstOpen, testing::ValuesIn(kWindows),
                         [](const testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wavecart::test
