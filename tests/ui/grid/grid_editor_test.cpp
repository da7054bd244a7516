// The grid editors of the two logbook import files: loading, the No-QSL summary, column
// widths, keyboard editing, saving, and files that must never be written back.
#include "ui/dialogs/grid_editor.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_get_mng.h"
#include "ui/controls.h"
#include "tests/support/box_on_screen.h"
#include "tests/support/refused_writes.h"
#include "tests/ui/options/options_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <cerrno>

namespace wavecart::test {
namespace {

// Output file 2 of a small contest, Shift-JIS: an N record with a Japanese name and QTH in
// Japan time, an M record in UTC, and a J record.
std::string hn_file() {
    return sj("\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"山田\","
              "\"東京都千代田区\",\"RMK1\",\"\",\"0\"\r\n"
              "\"W1AW\",\"24/03/01\",\"00:20U\",\"59\",\"59\",\"14\",\"SSB\",\"\",\"FN31\",\"M\",\"\",\"\","
              "\"via K1XX\",\"\",\"8\"\r\n"
              "\"JH2XYZ\",\"24/03/02\",\"10:00J\",\"599\",\"599\",\"21\",\"CW\",\"2002\",\"\",\"J\",\"佐藤\","
              "\"愛知県名古屋市\",\"\",\"\",\"0\"\r\n");
}

class GridEditorTest : public OptionsWindow {
protected:
    void SetUp() override {
        OptionsWindow::SetUp();
        main = load();
        st.input.in_name = dir.path() / "contest.zlo";
        st.input.out_name_ham_n = dir.path() / "contest_hn.csv";
        st.input.out_name_con_n = dir.path() / "contest_cn.csv";
        write_file(st.input.out_name_ham_n, hn_file());
        write_file(st.input.out_name_con_n, hn_file());
    }
    void TearDown() override {
        // The edits a test leaves unsaved are given up at the question their closing asks
        // (an editor whose edits were given up already asks nothing).
        for (GridEditor* g : {static_cast<GridEditor*>(forms.find<Grid4frm>()),
                              static_cast<GridEditor*>(forms.find<Grid5frm>())}) {
            if (!g) continue;
            g->CellEditCommit();
            if (g->has_unsaved_edits()) ui.answer(vbNo);
        }
        forms.unload_all();
        ui.answers.clear();
        Forms::destroy_unloaded();
        OptionsWindow::TearDown();
    }
    Grid4frm* open4() {
        show_Grid4frm(forms);
        return forms.find<Grid4frm>();
    }
    // Shows the editor and makes it the active window so that focus moves deliver events.
    Grid4frm* open4_active() {
        Grid4frm* g = open4();
        g->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(g));
        g->Grid->setFocus();
        return g;
    }
    std::string text(const QString& s) { return s.toStdString(); }
    // Types a text into a widget as its user does: single-byte characters key by key, the
    // others through the input method.
    static void type(QWidget* w, const QString& typed) {
        for (qsizetype i = 0; i < typed.size();) {
            if (typed[i].unicode() < 0x80) {
                QTest::keyClick(w, typed[i++].toLatin1());
                continue;
            }
            qsizetype end = i;
            while (end < typed.size() && typed[end].unicode() >= 0x80) ++end;
            QInputMethodEvent commit;
            commit.setCommitString(typed.mid(i, end - i));
            QCoreApplication::sendEvent(w, &commit);
            i = end;
        }
    }
    std::string cell(GridEditor* g, int row, int col) {
        return text(g->model->data(g->model->index(row - 1, col), Qt::DisplayRole).toString());
    }
    std::string work_ini() { return read_file(work_copy()); }
    // The remarks phrase lists the program's end saves into.
    void lay_phrase_lists() {
        write_file(dir.path() / "Wavecart.rmk1", "");
        write_file(dir.path() / "Wavecart.rmk2", "");
    }

    Wavecart* main = nullptr;
};

TEST_F(GridEditorTest, LoadsTheFileWithTitlesAndRecordNumbers) {
    Grid4frm* g = open4();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(text(g->Grid->objectName()), "Grid4");
    ASSERT_EQ(g->model->rowCount(), 3);
    ASSERT_EQ(g->model->columnCount(), 16);
    const char* titles[] = {"No.", "Call", "Date", "Time", "His", "My", "Freq", "Mode",
                            "Code", "G・L", "QSL", "His Name", "QTH", "Remarks1", "Remarks2", "Flag"};
    for (int c = 0; c < 16; ++c)
        EXPECT_EQ(text(g->model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()), titles[c]);
    EXPECT_EQ(cell(g, 1, 0), "1");
    EXPECT_EQ(cell(g, 3, 0), "3");
    EXPECT_EQ(cell(g, 1, 11), "山田");
    EXPECT_EQ(cell(g, 1, 12), "東京都千代田区");
    EXPECT_EQ(cell(g, 1, 3), "09:15J");
    EXPECT_EQ(cell(g, 2, 3), "00:20U");
    EXPECT_EQ(cell(g, 2, 10), "M");
    EXPECT_EQ(cell(g, 2, 15), "8");
    EXPECT_EQ(cell(g, 3, 10), "J");
    // Column 0 is a title column: it cannot become the current cell.
    EXPECT_FALSE(g->model->flags(g->model->index(0, 0)) & Qt::ItemIsSelectable);
    EXPECT_EQ(g->current_row(), 1);
    EXPECT_EQ(g->current_column(), 1);
    EXPECT_EQ(text(g->windowTitle()), "   In : " + (dir.path() / "contest.zlo").string());
    EXPECT_EQ(text(g->Label6->text()), "Out: " + (dir.path() / "contest_hn.csv").string());

    // The other editor works on output file 1 with its own grid name.
    show_Grid5frm(forms);
    Grid5frm* g5 = forms.find<Grid5frm>();
    ASSERT_NE(g5, nullptr);
    EXPECT_EQ(text(g5->Grid->objectName()), "Grid5");
    EXPECT_EQ(g5->file(), st.input.out_name_con_n);
    EXPECT_EQ(g5->model->rowCount(), 3);
}

TEST_F(GridEditorTest, ShowingAnOpenEditorKeepsItsEdits) {
    Grid4frm* g = open4();
    g->model->set_cell(0, 1, "EDITED");
    write_file(st.input.out_name_ham_n, "");
    EXPECT_EQ(open4(), g);
    EXPECT_EQ(cell(g, 1, 1), "EDITED");
}

struct SummaryCase {
    int option04;
    bool c04, c05, c3, c4, c9, c14, c10;
    const char* label;
};

TEST_F(GridEditorTest, NoQslSummaryFollowsTheMainWindow) {
    const SummaryCase cases[] = {
        // QSL issued, same band, not same mode, only J --> N, the rest unticked.
        {2, true, false, false, true, false, false, false,
         "[ QSL発行済み ]\u3000[ 同ﾊﾞﾝﾄﾞ ]\u3000      \u3000\u3000\u3000[ J --> N ]\u3000"
         "                      \u3000                 \u3000"},
        // Nothing selected, nothing ticked.
        {-1, false, false, false, false, false, false, false,
         "       \u3000\u3000\u3000      \u3000\u3000\u3000                      \u3000                 \u3000"},
        // Everything ticked, both directions: the blanks stand for the direction.
        {0, true, true, true, true, true, true, true,
         "[ この機能は無視する ]\u3000[ 同ﾊﾞﾝﾄﾞ ]\u3000[ 同ﾓｰﾄﾞ ]\u3000           \u3000"
         "[ QSL MNG がいてもＮ ]\u3000[ ﾌﾙ・ｺｰﾙで処理 ]\u3000[ JA のｸﾗﾌﾞ局はNo QSL ]"},
        {1, false, true, true, false, false, true, false,
         "[ Q S O  済み ]\u3000       \u3000\u3000\u3000[ 同ﾓｰﾄﾞ ]\u3000[ N --> J ]\u3000"
         "                      \u3000[ ﾌﾙ・ｺｰﾙで処理 ]\u3000"},
        {3, false, false, false, false, false, false, true,
         "[ QSL受領済み ]\u3000       \u3000\u3000\u3000      \u3000\u3000\u3000"
         "                      \u3000                 \u3000[ JA のｸﾗﾌﾞ局はNo QSL ]"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The states are put without running the main window's handlers.
        for (int i = 0; i < 4; ++i) {
            const QSignalBlocker b(main->Option04(i));
            main->Option04.group()->setExclusive(false);
            main->Option04(i)->setChecked(i == c.option04);
            main->Option04.group()->setExclusive(true);
        }
        const std::pair<QCheckBox*, bool> boxes[] = {{main->Check04, c.c04}, {main->Check05, c.c05},
                                                     {main->Check3, c.c3},   {main->Check4, c.c4},
                                                     {main->Check9, c.c9},   {main->Check14, c.c14},
                                                     {main->Check10, c.c10}};
        for (auto [box, on] : boxes) {
            const QSignalBlocker b(box);
            box->setChecked(on);
        }
        Grid4frm* g = open4();
        EXPECT_EQ(text(g->Label4->text()), c.label);
        g->unload();
        Forms::destroy_unloaded();
    }
}

TEST_F(GridEditorTest, WidthsAreStoredAndRestored) {
    const std::string defaults = "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,400";
    const auto design = *parse_grid_widths(defaults);
    st.settings.get_ColWidth_Grid4.clear();
    Grid4frm* g = open4();
    // The first opening stores the default widths at once.
    EXPECT_NE(work_ini().find("get_ColWidth_Grid4=" + defaults), std::string::npos);
    EXPECT_FALSE(g->Check1->isChecked());
    // The grid shows the default widths, none narrower than designed.
    const auto first = g->shown_widths();
    for (int c = 0; c < kGridColumns; ++c) EXPECT_GE(first[c], design[c]) << c;

    // A dragged column is stored in twips with the others as shown, and comes back at the
    // next opening.
    const int dpi = g->logicalDpiX() > 0 ? g->logicalDpiX() : 96;
    g->Grid->setColumnWidth(1, 200);
    g->cmdGet_ColWidth->click();
    auto dragged = first;
    dragged[1] = 200 * 1440 / dpi;
    EXPECT_NE(work_ini().find("get_ColWidth_Grid4=" + join_grid_widths(dragged)), std::string::npos);
    EXPECT_NE(work_ini().find("Grid4_Check1=0"), std::string::npos);
    g->unload();
    Forms::destroy_unloaded();
    g = open4();
    EXPECT_EQ(g->Grid->columnWidth(1), 200);
    EXPECT_EQ(g->shown_widths(), dragged);

    // Ticking the default-widths box reloads the file with the default widths; an unsaved edit
    // is asked about first, and is gone when it is given up.
    g->set_current(1, 1);
    g->CellEditOpen(U'G');
    g->CellEditCommit();
    ui.answer(vbNo);
    g->Check1->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, st.input.out_name_ham_n.string() +
                                    "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？");
    EXPECT_TRUE(g->Check1->isChecked());
    EXPECT_EQ(g->shown_widths(), first);
    EXPECT_EQ(cell(g, 1, 1), "JA1ABC");
    EXPECT_FALSE(g->has_unsaved_edits());
    // Storing with the box ticked keeps "1": the next opening shows the defaults again.
    g->cmdGet_ColWidth->click();
    EXPECT_NE(work_ini().find("Grid4_Check1=1"), std::string::npos);
    g->unload();
    Forms::destroy_unloaded();
    g = open4();
    EXPECT_TRUE(g->Check1->isChecked());
    EXPECT_EQ(g->shown_widths(), first);
}

// Columns of the grid narrower than the grid itself asks for to show what they hold (its
// item delegate with the style's cell margins and the grid line), or than the header asks
// for its title.
std::vector<std::string> narrow_columns(const GridEditor& g) {
    std::vector<std::string> out;
    const QAbstractItemView* view = g.Grid;
    for (int c = 0; c < kGridColumns; ++c) {
        const int need = std::max(view->sizeHintForColumn(c), g.Grid->horizontalHeader()->sectionSizeHint(c));
        if (g.Grid->columnWidth(c) < need)
            out.push_back("column " + std::to_string(c) + " is " + std::to_string(g.Grid->columnWidth(c)) +
                          " px, needs " + std::to_string(need));
    }
    return out;
}

// The widest values each column's format allows, whatever its digits (the font's digits
// need not be equally wide) and modes: every digit in every place, every mode.
std::string widest_values_file() {
    static const char* const kModes[] = {"CW", "SSB", "FM", "AM", "RTTY", "SSTV", "PSK31", "PSK63", "Other", "CW"};
    std::string file;
    for (int d = 0; d <= 9; ++d) {
        const std::string n(1, static_cast<char>('0' + d));
        const std::string two = n + n;
        for (const char* zone : {"U", "J"})
            file += "\"JA1ABC/1\",\"" + two + "/" + two + "/" + two + "\",\"" + two + ":" + two + zone + "\",\"" + two +
                    n + "\",\"" + two + n + "\",\"" + two + two + "\",\"" + kModes[d] + "\",\"" + two + two + two +
                    "\",\"PM" + two + "\",\"" + (d % 2 ? "J" : "N") + "\",\"\",\"\",\"\",\"\",\"" + n + "\"\r\n";
    }
    return file;
}

// The default widths show the widest value of each column's format whole as the grid
// itself measures it ("09:10U" included), and every title, in both editors, at the first
// opening and at a later one, with the default-widths box ticked and not; widths stored
// from them come back whole; widths the user stored win.
TEST_F(GridEditorTest, DefaultWidthsShowTheWidestValuesWholeAndStoredWidthsWin) {
    write_file(st.input.out_name_ham_n, widest_values_file());
    write_file(st.input.out_name_con_n, widest_values_file());
    const struct {
        const char* name;
        void (*show)(Forms&);
        GridEditor* (*find)(Forms&);
        std::string Settings::*widths;
        std::string Settings::*check;
    } editors[] = {{"Grid4frm", show_Grid4frm, [](Forms& f) -> GridEditor* { return f.find<Grid4frm>(); },
                    &Settings::get_ColWidth_Grid4, &Settings::Grid4_Check1},
                   {"Grid5frm", show_Grid5frm, [](Forms& f) -> GridEditor* { return f.find<Grid5frm>(); },
                    &Settings::get_ColWidth_Grid5, &Settings::Grid5_Check1}};
    for (const auto& e : editors) {
        for (const bool ticked : {false, true}) {
            st.settings.*e.widths = "";
            st.settings.*e.check = ticked ? "1" : "0";
            for (const char* opening : {"first opening", "later opening"}) {
                SCOPED_TRACE(std::string(e.name) + (ticked ? ", default widths ticked, " : ", ") + opening);
                e.show(forms);
                GridEditor* g = e.find(forms);
                ASSERT_NE(g, nullptr);
                ASSERT_EQ(g->model->rowCount(), 20);
                EXPECT_EQ(g->Check1->isChecked(), ticked);
                for (const std::string& f : narrow_columns(*g)) ADD_FAILURE() << f;
                g->mnuMain->trigger();
                Forms::destroy_unloaded();
            }
        }
    }

    // "セル幅 保存" with the default widths stores the widths shown, and they come back.
    st.settings.get_ColWidth_Grid4 = "";
    st.settings.Grid4_Check1 = "0";
    Grid4frm* g = open4();
    const std::array<int, kGridColumns> shown = g->shown_widths();
    g->cmdGet_ColWidth->click();
    EXPECT_EQ(st.settings.get_ColWidth_Grid4, join_grid_widths(shown));
    g->unload();
    Forms::destroy_unloaded();
    g = open4();
    EXPECT_EQ(g->shown_widths(), shown);
    for (const std::string& f : narrow_columns(*g)) ADD_FAILURE() << "stored widths: " << f;
    g->unload();
    Forms::destroy_unloaded();

    // Widths the user stored are shown as stored, though they cut the values.
    st.settings.get_ColWidth_Grid4 = "600,1300,600,500,450,450,800,450,900,900,550,1800,3700,7100,7100,400";
    g = open4();
    EXPECT_EQ(join_grid_widths(g->shown_widths()), st.settings.get_ColWidth_Grid4);
    const int dpi = g->logicalDpiX() > 0 ? g->logicalDpiX() : 96;
    EXPECT_EQ(g->Grid->columnWidth(2), 600 * dpi / 1440);
    EXPECT_EQ(g->Grid->columnWidth(3), 500 * dpi / 1440);
}

// The record number shows whole in a file of more than 9,999 records.
TEST_F(GridEditorTest, TheLastRecordNumberShowsWhole) {
    std::string file;
    for (int i = 0; i < 10000; ++i)
        file += "\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"\",\"\",\"0\"\r\n";
    write_file(st.input.out_name_ham_n, file);
    Grid4frm* g = open4();
    ASSERT_EQ(g->model->rowCount(), 10000);
    g->Grid->scrollToBottom();
    QApplication::processEvents();
    const QAbstractItemView* view = g->Grid;
    EXPECT_GE(g->Grid->columnWidth(0), view->sizeHintForColumn(0));
}

// Where the default widths apply (nothing stored, or the default-widths box ticked), a column
// with a format opens wide enough for the longest value the file holds in it as well: a
// portable call of ten characters at row 1,201 of 1,500 shows whole at the first opening,
// as the view measures it where the call stands. A free-text column keeps its width however
// long its values are; widths the user stored stay as stored.
TEST_F(GridEditorTest, TheLongestCallOfTheFileShowsWholeWhereTheDefaultWidthsApply) {
    auto record = [](const std::string& call, const std::string& qth) {
        return "\"" + call + "\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"" + qth +
               "\",\"\",\"\",\"0\"\r\n";
    };
    std::string file;
    for (int row = 1; row <= 1500; ++row)
        file += row == 1201 ? record("7K1WWW/JD1", sj("東京都千代田区霞が関一丁目一番一号中央合同庁舎第六号館八階"))
                            : record("JA1ABC", "");
    write_file(st.input.out_name_ham_n, file);
    const std::string stored = "600,1300,600,500,450,450,800,450,900,900,550,1800,3700,7100,7100,400";
    const struct {
        const char* what;
        const char* widths;
        const char* check;
    } cases[] = {{"nothing stored", "", "0"}, {"the default-widths box ticked", stored.c_str(), "1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        st.settings.get_ColWidth_Grid4 = c.widths;
        st.settings.Grid4_Check1 = c.check;
        Grid4frm* g = open4();
        ASSERT_EQ(g->model->rowCount(), 1500);
        ASSERT_EQ(cell(g, 1201, 1), "7K1WWW/JD1");
        g->Grid->scrollTo(g->model->index(1200, 1), QAbstractItemView::PositionAtTop);
        QApplication::processEvents();
        const QAbstractItemView* view = g->Grid;
        EXPECT_GE(g->Grid->columnWidth(1), view->sizeHintForColumn(1));
        const int dpi = g->logicalDpiX() > 0 ? g->logicalDpiX() : 96;
        EXPECT_EQ(g->Grid->columnWidth(12), 3700 * dpi / 1440);
        g->unload();
        Forms::destroy_unloaded();
    }

    st.settings.get_ColWidth_Grid4 = stored;
    st.settings.Grid4_Check1 = "0";
    Grid4frm* g = open4();
    EXPECT_EQ(join_grid_widths(g->shown_widths()), stored);
}

// The widest call is not always the longest: "7K1WWW/JD1" is wider on screen than
// "JA1III/1234". Where the default widths apply, the call column opens as wide as the grid
// itself measures the widest of all the calls of the file, in both editors, wherever the
// calls stand; trailing blanks take room in a cell as the grid measures it.
TEST_F(GridEditorTest, TheWidestCallShowsWholeThoughALongerOneIsNarrower) {
    auto record = [](const std::string& call) {
        return "\"" + call + "\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"\",\"\",\"0\"\r\n";
    };
    std::vector<std::string> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(i == 10 ? "JA1III/1234" : i == 1500 ? "7K1WWW/JD1" : "JA" + std::to_string(i % 10) + "ABC");
    const struct {
        const char* what;
        std::vector<std::string> calls;
    } cases[] = {
        {"the longer call first", {"JA1III/1234", "7K1WWW/JD1"}},
        {"the wider call first", {"7K1WWW/JD1", "JA1III/1234"}},
        {"blanks after the longer call", {"JA1III/1234" + std::string(12, ' '), "7K1WWW/JD1"}},
        {"blanks after the wider call", {"JA1III/1234", "7K1WWW/JD1" + std::string(3, ' ')}},
        {"both among 2,000 calls", many},
    };
    const struct {
        const char* name;
        void (*show)(Forms&);
        GridEditor* (*find)(Forms&);
    } editors[] = {{"Grid4frm", show_Grid4frm, [](Forms& f) -> GridEditor* { return f.find<Grid4frm>(); }},
                   {"Grid5frm", show_Grid5frm, [](Forms& f) -> GridEditor* { return f.find<Grid5frm>(); }}};
    for (const auto& c : cases) {
        std::string file;
        QStringList calls;
        for (const std::string& call : c.calls) {
            file += record(call);
            calls << QString::fromStdString(call);
        }
        write_file(st.input.out_name_ham_n, file);
        write_file(st.input.out_name_con_n, file);
        for (const auto& e : editors) {
            SCOPED_TRACE(std::string(e.name) + ", " + c.what);
            st.settings.get_ColWidth_Grid4 = st.settings.get_ColWidth_Grid5 = "";
            e.show(forms);
            GridEditor* g = e.find(forms);
            ASSERT_EQ(g->model->rowCount(), static_cast<int>(c.calls.size()));
            EXPECT_GE(g->Grid->columnWidth(1), cells_width(g->Grid, calls));
            g->unload();
            Forms::destroy_unloaded();
        }
    }
}

// A column's width is measured over every value given, however many: a wide value counts
// wherever it stands among more than a thousand narrow ones.
TEST_F(GridEditorTest, CellsWidthMeasuresEveryValue) {
    Grid4frm* g = open4();
    const QString narrow = "1";
    const QString wide = "WWWWWWWWWWWW";
    const int wide_px = cell_width(g->Grid, wide);
    ASSERT_GT(wide_px, cell_width(g->Grid, narrow));
    const struct {
        int count;
        int wide_at;
    } cases[] = {{1500, 0}, {1500, 999}, {1500, 1000}, {1500, 1499}, {5000, 4321}};
    for (const auto& c : cases) {
        SCOPED_TRACE("the wide value at " + std::to_string(c.wide_at) + " of " + std::to_string(c.count));
        QStringList texts;
        for (int i = 0; i < c.count; ++i) texts << (i == c.wide_at ? wide : narrow);
        EXPECT_EQ(cells_width(g->Grid, texts), wide_px);
    }
}

TEST_F(GridEditorTest, OpeningKeepsTheSettingsInMemory) {
    // The main window holds a change not yet written; the editor's opening must not read the
    // settings file over it, and stores it with its own settings instead.
    ini::ini_write(st);
    st.settings.Grid4_Check1 = "1";
    const std::string unsaved = st.settings.Zone_moji + "X";
    st.settings.Zone_moji = unsaved;
    Grid4frm* g = open4();
    EXPECT_TRUE(g->Check1->isChecked());
    EXPECT_EQ(st.settings.Zone_moji, unsaved);
    EXPECT_EQ(stored(work_copy(), &Settings::Grid4_Check1), "1");
    EXPECT_EQ(stored(work_copy(), &Settings::Zone_moji), unsaved);
}

TEST(GridWidths, BadWidthTextsAreRefused) {
    EXPECT_TRUE(parse_grid_widths("600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,400"));
    const char* bad[] = {"", "600,1300", "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,x",
                         "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,-4",
                         "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,"};
    for (const char* t : bad) EXPECT_FALSE(parse_grid_widths(t)) << t;
}

TEST_F(GridEditorTest, KeyboardEditing) {
    Grid4frm* g = open4_active();
    ASSERT_TRUE(g->Grid->hasFocus());

    // A printable key replaces the text (a typed lower-case letter goes in as upper case);
    // Enter puts it in and moves one cell right.
    QTest::keyClick(g->Grid, Qt::Key_A);
    ASSERT_TRUE(g->editing());
    EXPECT_EQ(text(g->Text1->text()), "A");
    EXPECT_EQ(g->Text1->cursorPosition(), 1);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(cell(g, 1, 1), "A");  // lower case goes in as upper case
    EXPECT_EQ(g->current_row(), 1);
    EXPECT_EQ(g->current_column(), 2);

    // Enter, F2 and a double click open the edit box on the cell's text, caret at the end.
    QTest::keyClick(g->Grid, Qt::Key_Return);
    EXPECT_EQ(text(g->Text1->text()), "24/03/01");
    EXPECT_EQ(g->Text1->cursorPosition(), 8);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 1, 2), "24/03/01");
    EXPECT_EQ(g->current_column(), 3);
    QTest::keyClick(g->Grid, Qt::Key_F2);
    EXPECT_EQ(text(g->Text1->text()), "09:15J");
    // Esc drops the edit and stays.
    QTest::keyClick(g->Text1, Qt::Key_X);
    QTest::keyClick(g->Text1, Qt::Key_Escape);
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(cell(g, 1, 3), "09:15J");
    EXPECT_EQ(g->current_column(), 3);
    EXPECT_TRUE(g->Grid->hasFocus());
    const QPoint at = g->Grid->visualRect(g->model->index(0, 4)).center();
    QTest::mouseClick(g->Grid->viewport(), Qt::LeftButton, {}, at);  // the first click of the two
    QTest::mouseDClick(g->Grid->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(g->editing());
    EXPECT_EQ(text(g->Text1->text()), "599");
    QTest::keyClick(g->Text1, Qt::Key_Escape);

    // Enter in the last column wraps to column 1 of the next row; in the last row it stays.
    g->set_current(2, 15);
    QTest::keyClick(g->Grid, Qt::Key_9);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 2, 15), "9");
    EXPECT_EQ(g->current_row(), 3);
    EXPECT_EQ(g->current_column(), 1);
    g->set_current(3, 15);
    QTest::keyClick(g->Grid, Qt::Key_1);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 3, 15), "1");
    EXPECT_EQ(g->current_row(), 3);
    EXPECT_EQ(g->current_column(), 15);

    // Up in row 1 commits and stays; Down moves.
    g->set_current(1, 5);
    QTest::keyClick(g->Grid, Qt::Key_5);
    QTest::keyClick(g->Text1, Qt::Key_Up);
    EXPECT_EQ(cell(g, 1, 5), "5");
    EXPECT_EQ(g->current_row(), 1);
    QTest::keyClick(g->Grid, Qt::Key_7);
    QTest::keyClick(g->Text1, Qt::Key_Down);
    EXPECT_EQ(cell(g, 1, 5), "7");
    EXPECT_EQ(g->current_row(), 2);
    EXPECT_EQ(g->current_column(), 5);
    EXPECT_TRUE(g->has_unsaved_edits());
}

TEST_F(GridEditorTest, InputMethodTextGoesAfterTheCellText) {
    Grid4frm* g = open4_active();
    g->set_current(1, 11);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("太郎"));
    QCoreApplication::sendEvent(g->Grid, &commit);
    ASSERT_TRUE(g->editing());
    EXPECT_EQ(text(g->Text1->text()), "山田太郎");
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 1, 11), "山田太郎");
}

TEST_F(GridEditorTest, OnlyTheMenuWaysOutStoreThePosition) {
    const fs::path posi = dir.path() / "Wavecart_posi.ini";
    fs::remove(posi);
    Grid4frm* g = open4();
    g->close();  // the close box
    Forms::destroy_unloaded();
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
    EXPECT_EQ(fs::exists(posi) ? read_file(posi).find("Position_Grid4frm") : std::string::npos, std::string::npos);
    g = open4();
    g->mnuMain->trigger();
    Forms::destroy_unloaded();
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
    ASSERT_TRUE(fs::exists(posi));
    EXPECT_NE(read_file(posi).find("Position_Grid4frm"), std::string::npos);
}

TEST_F(GridEditorTest, TabLeavesThroughTheTraps) {
    Grid4frm* g = open4_active();
    // Tab in the grid: one cell to the right.
    g->set_current(1, 14);
    QTest::keyClick(g->Grid, Qt::Key_Tab);
    EXPECT_TRUE(g->Grid->hasFocus());
    EXPECT_EQ(g->current_column(), 15);
    // From the last column to column 1 of the next row.
    QTest::keyClick(g->Grid, Qt::Key_Tab);
    EXPECT_EQ(g->current_row(), 2);
    EXPECT_EQ(g->current_column(), 1);

    // Tab in the edit box commits into the edited cell and moves right.
    QTest::keyClick(g->Grid, Qt::Key_K);
    QTest::keyClick(g->Text1, Qt::Key_Tab);
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(cell(g, 2, 1), "K");
    EXPECT_EQ(g->current_column(), 2);
    EXPECT_TRUE(g->Grid->hasFocus());

    // Shift+Tab in the edit box commits and stays.
    QTest::keyClick(g->Grid, Qt::Key_Q);
    QTest::keyClick(g->Text1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(g->editing());
    EXPECT_EQ(cell(g, 2, 2), "Q");
    EXPECT_EQ(g->current_column(), 2);
    EXPECT_TRUE(g->Grid->hasFocus());

    // Shift+Tab on the save button: one cell to the left, wrapping to the previous row.
    g->set_current(2, 1);
    g->cmdSave->setFocus();
    QTest::keyClick(g->cmdSave, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(g->Grid->hasFocus());
    EXPECT_EQ(g->current_row(), 1);
    EXPECT_EQ(g->current_column(), 15);
}

TEST_F(GridEditorTest, SaveWritesWholeRecordsAndClearsItsStatusOnAClick) {
    Grid4frm* g = open4_active();
    g->set_current(1, 1);
    QTest::keyClick(g->Grid, Qt::Key_J);
    QTest::keyClick(g->Text1, Qt::Key_A);  // further keys go into the edit box
    QTest::keyClick(g->Text1, Qt::Key_Return);
    g->set_current(2, 13);
    QTest::keyClick(g->Grid, Qt::Key_F2);
    g->Text1->clear();
    type(g->Text1, "via \"K1XX\"");
    QTest::keyClick(g->Text1, Qt::Key_Return);
    g->set_current(3, 12);
    QTest::keyClick(g->Grid, Qt::Key_F2);
    g->Text1->setText(QString::fromUtf8("  名古屋市 "));
    QTest::keyClick(g->Text1, Qt::Key_Return);

    g->cmdSave->click();
    EXPECT_EQ(text(g->Label1->text()), "上書き保存終了");
    EXPECT_FALSE(g->has_unsaved_edits());
    const std::string expected =
        sj("\"JA\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"山田\","
           "\"東京都千代田区\",\"RMK1\",\"\",\"0\"\r\n"
           "\"W1AW\",\"24/03/01\",\"00:20U\",\"59\",\"59\",\"14\",\"SSB\",\"\",\"FN31\",\"M\",\"\",\"\","
           "\"VIA 'K1XX'\",\"\",\"8\"\r\n"
           "\"JH2XYZ\",\"24/03/02\",\"10:00J\",\"599\",\"599\",\"21\",\"CW\",\"2002\",\"\",\"J\",\"佐藤\","
           "\"名古屋市\",\"\",\"\",\"0\"\r\n");
    EXPECT_EQ(read_file(st.input.out_name_ham_n), expected);
    EXPECT_EQ(g->current_row(), 1);
    EXPECT_EQ(g->current_column(), 1);

    QTest::mouseClick(g->Grid->viewport(), Qt::LeftButton, {}, g->Grid->visualRect(g->model->index(1, 2)).center());
    EXPECT_EQ(text(g->Label1->text()), "");
}

TEST_F(GridEditorTest, FilesThatCannotBeUsedAreNeverWritten) {
    const std::string long_line(1 << 20, 'A');
    const std::pair<const char*, std::string> cases[] = {
        {"a record with 14 fields", hn_file() + "\"A\",\"B\",\"C\",\"D\",\"E\",\"F\",\"G\",\"H\",\"I\",\"J\",\"K\",\"L\",\"M\",\"N\"\r\n"},
        {"an empty file", ""},
        {"a 1 MB line", long_line + "\r\n"},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        write_file(st.input.out_name_ham_n, bytes);
        ui.answer(vbOK);  // the box that names the file
        Grid4frm* g = open4();
        ASSERT_NE(g, nullptr);
        EXPECT_TRUE(g->refused());
        EXPECT_EQ(g->model->rowCount(), 0);
        ASSERT_FALSE(ui.boxes.empty());
        EXPECT_NE(ui.boxes.back().text.find("contest_hn.csv"), std::string::npos);
        ui.answer(vbOK);  // the save is refused with a message
        g->cmdSave->click();
        EXPECT_EQ(read_file(st.input.out_name_ham_n), bytes);
        EXPECT_EQ(text(g->Label1->text()), "");
        g->unload();
        Forms::destroy_unloaded();
    }
    // The malformed file's message names the line.
    EXPECT_NE(ui.boxes[0].text.find("4 行目"), std::string::npos);

    // A missing file opens an empty editor too.
    fs::remove(st.input.out_name_ham_n);
    ui.answer(vbOK);
    Grid4frm* g = open4();
    EXPECT_TRUE(g->refused());
    ui.answer(vbOK);
    g->cmdSave->click();
    EXPECT_FALSE(fs::exists(st.input.out_name_ham_n));
}

// A save the disk refuses is told by the file's name and the reason; the file keeps what it
// held, the edit stays unsaved and the editor stays open.
TEST_F(GridEditorTest, ASaveThatCannotBeWrittenIsToldAndTheFileStaysAsItWas) {
    Grid4frm* g = open4();
    g->set_current(1, 1);
    g->CellEditOpen(U'X');
    g->CellEditCommit();
    {
        const RefusedWrites refused("contest_hn.csv", WriteStep::Write, ENOSPC);
        ui.answer(vbOK);
        g->cmdSave->click();
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" + st.input.out_name_ham_n.string() +
                                    "\r\n\r\nディスクの空き容量が足りません");
    EXPECT_FALSE(ui.ended);
    EXPECT_EQ(read_file(st.input.out_name_ham_n), hn_file());
    EXPECT_TRUE(g->has_unsaved_edits());
    EXPECT_EQ(text(g->Label1->text()), "");
    EXPECT_TRUE(forms.is_loaded<Grid4frm>());
}

TEST_F(GridEditorTest, ClosingForANewInputAsksAboutUnsavedEdits) {
    Grid4frm* g = open4();
    g->set_current(1, 1);
    g->CellEditOpen(U'X');
    g->CellEditCommit();
    ui.answer(vbYes);
    close_grid_editors(forms);
    EXPECT_FALSE(forms.is_loaded<Grid4frm>());
    EXPECT_EQ(read_file(st.input.out_name_ham_n).substr(0, 4), "\"X\",");
    ASSERT_EQ(ui.boxes.size(), 1u);

    // Without edits nothing is asked; an answer of No leaves the file as it was.
    open4();
    close_grid_editors(forms);
    EXPECT_EQ(ui.boxes.size(), 1u);
    g = open4();
    g->CellEditOpen(U'Y');
    g->CellEditCommit();
    ui.answer(vbNo);
    close_grid_editors(forms);
    EXPECT_EQ(read_file(st.input.out_name_ham_n).substr(0, 4), "\"X\",");
}

// The question every way out asks about an editor's unsaved edits, naming its file.
std::string save_question(const fs::path& file) {
    return file.string() + "\r\n\r\n編集した内容が保存されていません。上書き保存しますか？";
}

// The output file 2 of hn_file() with the first call typed over as "X".
std::string hn_file_edited() {
    std::string edited = hn_file();
    edited.replace(0, std::string("\"JA1ABC\"").size(), "\"X\"");
    return edited;
}

// The ways out of an editor that would drop its unsaved edits. The handlers of the end
// commands are called as their controls call them: the program's end, which never returns,
// must not unwind through Qt's own frames.
struct WayOut {
    const char* name;
    bool ends;  // the way ends the program
    void (*take)(Wavecart& main, GridEditor& g);
};
const WayOut kWaysOut[] = {
    {"the editor's close box", false, [](Wavecart&, GridEditor& g) { g.close(); }},
    {"[ メイン画面へ ]", false, [](Wavecart&, GridEditor& g) { g.mnuMain->trigger(); }},
    {"the main window's close box", false, [](Wavecart& m, GridEditor&) { m.close(); }},
    {"終　了", true, [](Wavecart&, GridEditor& g) { g.cmdEnd_Click(); }},
    {"[ 終了 ]", true, [](Wavecart&, GridEditor& g) { g.mnuEnd_Click(); }},
    {"the toolbar's 終了", true, [](Wavecart& m, GridEditor&) { m.Toolbar1_ButtonClick(u("終了")); }},
    {"Stop", true, [](Wavecart& m, GridEditor&) { m.cmdStop_Click(); }},
    {"the settings window's 終了", true, [](Wavecart& m, GridEditor&) { m.forms().get<frmConfig>()->cmdEnd_Click(); }},
    {"the MNG window's Stop", true, [](Wavecart& m, GridEditor&) { m.forms().get<frmGet_MNG>()->cmdStop_Click(); }},
};

class GridWayOut : public GridEditorTest, public testing::WithParamInterface<std::tuple<int, int>> {};

// Each way out asks once, naming the editor's file; はい writes the edit there, いいえ
// leaves the file as it was; then the editor closes or the program ends as the way does.
TEST_P(GridWayOut, AsksOnceAboutUnsavedEditsNamingTheFile) {
    const WayOut& way = kWaysOut[std::get<0>(GetParam())];
    const int answer = std::get<1>(GetParam());
    lay_phrase_lists();
    Grid4frm* g = open4_active();
    QTest::keyClick(g->Grid, Qt::Key_X);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    ASSERT_TRUE(g->has_unsaved_edits());
    ui.answer(answer);
    if (way.ends) {
        EXPECT_THROW(way.take(*main, *g), ProgramEnded);
    } else {
        way.take(*main, *g);
    }
    Forms::destroy_unloaded();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, save_question(st.input.out_name_ham_n));
    EXPECT_EQ(ui.boxes[0].buttons, vbYesNo);
    EXPECT_EQ(read_file(st.input.out_name_ham_n), answer == vbYes ? hn_file_edited() : hn_file());
    EXPECT_EQ(ui.ended, way.ends);
    if (!way.ends) {
        EXPECT_FALSE(forms.is_loaded<Grid4frm>());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, GridWayOut,
                         testing::Combine(testing::Range(0, static_cast<int>(std::size(kWaysOut))),
                                          testing::Values(vbYes, vbNo)),
                         [](const testing::TestParamInfo<std::tuple<int, int>>& info) {
                             return "way" + std::to_string(std::get<0>(info.param)) +
                                    (std::get<1>(info.param) == vbYes ? "_yes" : "_no");
                         });

// An edit still open in the edit box is an unsaved edit too.
TEST_F(GridEditorTest, AnEditStillInTheEditBoxIsAskedAbout) {
    Grid4frm* g = open4_active();
    QTest::keyClick(g->Grid, Qt::Key_X);
    ASSERT_TRUE(g->editing());
    ui.answer(vbYes);
    g->close();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(read_file(st.input.out_name_ham_n), hn_file_edited());
}

// A save the disk refuses on the way out is told; the editor stays open with its edits, the
// file as it was, the main window in place and the program running. The next try asks again.
// A Convert, which closes the editors first, does not start either.
TEST_F(GridEditorTest, ASaveThatFailsOnTheWayOutKeepsTheEditorAndItsEdits) {
    lay_phrase_lists();
    Grid4frm* g = open4();
    g->set_current(1, 1);
    g->CellEditOpen(U'X');
    g->CellEditCommit();
    for (const WayOut& way : kWaysOut) {
        SCOPED_TRACE(way.name);
        ui.boxes.clear();
        {
            const RefusedWrites refused("contest_hn.csv", WriteStep::Write, ENOSPC);
            ui.answer(vbYes);
            ui.answer(vbOK);  // the write failure
            way.take(*main, *g);
        }
        Forms::destroy_unloaded();
        ASSERT_EQ(ui.boxes.size(), 2u);
        EXPECT_EQ(ui.boxes[0].text, save_question(st.input.out_name_ham_n));
        EXPECT_EQ(ui.boxes[1].text.substr(0, ui.boxes[1].text.find('\r')), "ファイルに書き込めません。");
        EXPECT_FALSE(ui.ended);
        ASSERT_EQ(forms.find<Grid4frm>(), g);
        EXPECT_TRUE(g->has_unsaved_edits());
        EXPECT_EQ(forms.find<Wavecart>(), main);
        EXPECT_EQ(read_file(st.input.out_name_ham_n), hn_file());
    }

    // A Convert, which would replace the editor's file, does not start then.
    ui.boxes.clear();
    main->lblShori->setText("idle");
    {
        const RefusedWrites refused("contest_hn.csv", WriteStep::Write, ENOSPC);
        ui.answer(vbYes);
        ui.answer(vbOK);
        main->cmdStart_Click();
    }
    EXPECT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(text(main->lblShori->text()), "idle");
    EXPECT_EQ(forms.find<Grid4frm>(), g);
    EXPECT_TRUE(g->has_unsaved_edits());
}

// The end asks each open editor about its own file: output file 2's edit given up, output
// file 1's written.
TEST_F(GridEditorTest, TheEndAsksEachEditorAboutItsOwnFile) {
    lay_phrase_lists();
    Grid4frm* g4 = open4();
    show_Grid5frm(forms);
    Grid5frm* g5 = forms.find<Grid5frm>();
    for (GridEditor* g : {static_cast<GridEditor*>(g4), static_cast<GridEditor*>(g5)}) {
        g->set_current(1, 1);
        g->CellEditOpen(U'X');
        g->CellEditCommit();
    }
    ui.answer(vbNo);
    ui.answer(vbYes);
    EXPECT_THROW(main->Toolbar1_ButtonClick(u("終了")), ProgramEnded);
    ASSERT_EQ(ui.boxes.size(), 2u);
    EXPECT_EQ(ui.boxes[0].text, save_question(st.input.out_name_ham_n));
    EXPECT_EQ(ui.boxes[1].text, save_question(st.input.out_name_con_n));
    EXPECT_EQ(read_file(st.input.out_name_ham_n), hn_file());
    EXPECT_EQ(read_file(st.input.out_name_con_n), hn_file_edited());
}

// The end's question through the toolbar's 終了, on the screen: Esc and its close box leave it
// standing with the edit held; はい saves the edit, いいえ leaves the file as it was; then the
// program ends.
class GridEndOnScreen : public GridEditorTest, public testing::WithParamInterface<int> {
protected:
    void TearDown() override {
        ui.show_box = nullptr;
        GridEditorTest::TearDown();
    }
};

TEST_P(GridEndOnScreen, TheQuestionIsAnsweredOnlyByItsButtons) {
    const int answer = GetParam();
    lay_phrase_lists();
    Grid4frm* g = open4_active();
    QTest::keyClick(g->Grid, Qt::Key_X);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    ASSERT_TRUE(g->has_unsaved_edits());
    ui.show_box = on_screen;
    {
        BoxDriver driver({press_escape(), call_close(), press_close_box(),
                          press(answer == vbYes ? QDialogButtonBox::Yes : QDialogButtonBox::No)});
        EXPECT_THROW(main->Toolbar1_ButtonClick(u("終了")), ProgramEnded);
        EXPECT_EQ(driver.stood, (std::vector<std::string>{"Esc", "close()", "close box"}));
    }
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, save_question(st.input.out_name_ham_n));
    EXPECT_EQ(read_file(st.input.out_name_ham_n), answer == vbYes ? hn_file_edited() : hn_file());
}

INSTANTIATE_TEST_SUITE_P(Answers, GridEndOnScreen, testing::Values(vbYes, vbNo),
                         [](const testing::TestParamInfo<int>& info) { return info.param == vbYes ? "yes" : "no"; });

// The editing help says lower case is made upper case: typed single-byte lower case goes
// into the cell and the file in upper case, in every column, while double-byte characters
// whose second byte is a lower-case letter's code (田 93 63, 市 8E 73, ッ 83 62), full-width
// letters and half-width kana stay as they are.
TEST_F(GridEditorTest, TypedLowerCaseGoesInAsUpperCase) {
    Grid4frm* g = open4_active();
    const struct {
        int row, column;
        const char* typed;
        const char* stored;
    } cases[] = {
        {1, 1, "ja1abc/p", "JA1ABC/P"},
        {1, 7, "rtty", "RTTY"},
        {1, 9, "pm95qr", "PM95QR"},
        {1, 11, "山田 taro", "山田 TARO"},
        {2, 12, "市川市 ッ ｶﾜ via k1xx", "市川市 ッ ｶﾜ VIA K1XX"},
        {3, 13, "%allja1% ｴﾝｼﾞｮｲ ａｂ", "%ALLJA1% ｴﾝｼﾞｮｲ ａｂ"},
    };
    for (const auto& c : cases) {
        g->set_current(c.row, c.column);
        QTest::keyClick(g->Grid, Qt::Key_F2);
        QTest::keyClick(g->Text1, Qt::Key_A, Qt::ControlModifier);  // the cell's text selected
        type(g->Text1, QString::fromUtf8(c.typed));
        QTest::keyClick(g->Text1, Qt::Key_Return);
        EXPECT_EQ(cell(g, c.row, c.column), c.stored) << c.typed;
    }
    g->cmdSave->click();
    const std::string saved = read_file(st.input.out_name_ham_n);
    for (const auto& c : cases) EXPECT_NE(saved.find("\"" + sj(c.stored) + "\""), std::string::npos) << c.stored;
}

// Upper-casing touches only what the user types: a cell opened and closed again, by any of
// the keys that put an edit in, keeps its text and its bytes (∵ read as 87 9A, which turns
// into 81 E6 when written from its character) and leaves the editor unchanged; text typed
// into the middle of a cell goes in upper-cased, the text around it stays.
TEST_F(GridEditorTest, EditingKeepsWhatWasThere) {
    const std::string record = "\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\","
                               "\"Tanaka\",\"Sapporo\",\"via k1xx\",\"" + std::string("\x87\x9A") + "ok\",\"0\"\r\n";
    write_file(st.input.out_name_ham_n, record);
    Grid4frm* g = open4_active();
    const struct {
        int column;
        Qt::Key open, close;
    } untouched[] = {
        {11, Qt::Key_Return, Qt::Key_Return}, {12, Qt::Key_F2, Qt::Key_Tab},
        {13, Qt::Key_Return, Qt::Key_Down},   {14, Qt::Key_Return, Qt::Key_Return},
    };
    for (const auto& c : untouched) {
        SCOPED_TRACE(c.column);
        g->set_current(1, c.column);
        QTest::keyClick(g->Grid, c.open);
        ASSERT_TRUE(g->editing());
        QTest::keyClick(g->Text1, c.close);
        EXPECT_FALSE(g->editing());
        EXPECT_FALSE(g->has_unsaved_edits());
    }
    EXPECT_EQ(cell(g, 1, 11), "Tanaka");
    EXPECT_EQ(cell(g, 1, 13), "via k1xx");
    EXPECT_EQ(g->model->records()[0].Rmks2, "\x87\x9Aok");

    // Typed into the middle: the letters typed go in upper-cased, the others stay.
    g->set_current(1, 11);
    QTest::keyClick(g->Grid, Qt::Key_F2);
    QTest::keyClick(g->Text1, Qt::Key_Home);
    for (int i = 0; i < 3; ++i) QTest::keyClick(g->Text1, Qt::Key_Right);
    type(g->Text1, "xy");
    EXPECT_EQ(text(g->Text1->text()), "TanXYaka");
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 1, 11), "TanXYaka");
    EXPECT_TRUE(g->has_unsaved_edits());
    // The same through the input method, and in a cell typed anew.
    g->set_current(1, 13);
    QTest::keyClick(g->Grid, Qt::Key_F2);
    QTest::keyClick(g->Text1, Qt::Key_Home);
    QInputMethodEvent commit;
    commit.setCommitString("qsl ");
    QCoreApplication::sendEvent(g->Text1, &commit);
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 1, 13), "QSL via k1xx");
    g->set_current(1, 12);
    QTest::keyClick(g->Grid, Qt::Key_A);  // opens the edit box on what it types
    type(g->Text1, "b");
    QTest::keyClick(g->Text1, Qt::Key_Return);
    EXPECT_EQ(cell(g, 1, 12), "AB");

    g->cmdSave->click();
    EXPECT_EQ(read_file(st.input.out_name_ham_n),
              "\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\","
              "\"TanXYaka\",\"AB\",\"QSL via k1xx\",\"\x87\x9Aok\",\"0\"\r\n");
}

TEST_F(GridEditorTest, HelpMessage) {
    Grid4frm* g = open4();
    g->Label1->setText("x");
    ui.answer(vbOK);
    g->mnuEditHelp->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].title, "\u3000\u3000編集方法の説明");
    EXPECT_EQ(ui.boxes[0].icon, vbInformation);
    EXPECT_EQ(ui.boxes[0].text,
              "\u3000\u3000\u3000\u3000\u3000\u3000\u3000「編集方法の説明」\r\n\r\n"
              "編集するセルにカーソルを合わせて 「 Ｅｎｔｅｒ 」 キーを押して下さい。\r\n\r\n"
              "セルが黄色に変わります。 空白欄なら文字を挿入して下さい。\r\n\r\n"
              "すでに入力されている欄の場合には、適宜、編集して下さい。\r\n\r\n"
              "「 Ｅｎｔｅｒ 」 キーを押せば確定します。\r\n\r\n"
              "小文字は大文字に自動変換されます。\r\n\r\n");
    EXPECT_EQ(text(g->Label1->text()), "");
}

}  // namespace
}  // namespace wavecart::test
