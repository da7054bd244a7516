// The text viewer and the main window's display commands, toolbar, window menus and end,
// driven offscreen: which file each command shows, whether the main window hides and comes
// back, the toolbar's dispatch, the saved settings, the orderly end against the close box.
#include "core/frame/atomic_file.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/settings/window_pos.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "tests/support/starter_program.h"
#include "ui/dialogs/frm_config.h"
#include "ui/dialogs/frm_disp.h"
#include "ui/dialogs/frm_download.h"
#include "ui/dialogs/grid_editor.h"
#include "ui/dialogs/list_box_hs.h"
#include "ui/mainwindow/wavecart.h"
#include "ui/mainwindow/wavecart_display.h"
#include "ui/mainwindow/wavecart_menus.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

namespace wavecart {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// Checks the display commands end to end: most tests write small files into a temporary program
// folder, put their paths into the shared AppState, and trigger a menu action, a button or a
// toolbar key. The outcome is read back from the viewer's list rows, the windows' visibility, the
// files on disk or the message boxes recorded by the scripted UI. Windows are reached through the
// Forms registry, which must hold the main window before a command can run. Closing a window only
// unloads it; Forms::destroy_unloaded() finishes the job, so tests call it before looking at what
// remains.
QString u(const char* s) { return QString::fromUtf8(s); }

// Copies the texts in list order, so one comparison with a QStringList catches a missing, extra or
// misplaced row.
QStringList rows_of(const QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i) rows << list->item(i)->text();
    return rows;
}

// ---- ListBoxHS ----

TEST(ListBoxHS, RangeFollowsTheWidestLineOnly) {
    QListWidget list;
    list.resize(200, 100);
    ListBoxHS hs;
    hs.setListBox(&list);
    hs.AddItem("short");
    EXPECT_EQ(hs.extent(), 0) << "a line narrower than the list needs no scroll bar";
    // 400 wide letters cannot fit a list 200 pixels across, which the check against the viewport
    // width confirms before the extent is compared.
    const QString wide(400, QChar('W'));
    hs.AddItem(wide);
    const int widest = hs.WidestItem();
    EXPECT_GT(widest, list.viewport()->width());
    EXPECT_EQ(hs.extent(), widest);
    // An equally wide line and a narrower one change nothing.
    hs.AddItem(wide);
    hs.AddItem("x");
    EXPECT_EQ(hs.WidestItem(), widest);
    EXPECT_EQ(list.count(), 4);
    // Index 0 appends; another index inserts there.
    hs.AddItem("inserted", 1);
    // The list was short, wide, wide, x; inserting at 1 moves x from index 3 to index 4.
    EXPECT_EQ(list.item(1)->text(), "inserted");
    EXPECT_EQ(list.item(4)->text(), "x");
}

// ---- the main window on a prepared program folder ----

class Display : public testing::Test {
protected:
    // Builds the settings files with a separate AppState and then reads them into st, so each test
    // starts from settings that have been through the files. prepare must come first on both
    // states, because it sets the folders they work in.
    void SetUp() override {
        // A fixed clock keeps the tests independent of the time they run at; TearDown gives the
        // real one back.
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        fs::create_directories(dir.path() / "logs");
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
        prepare(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
        st.settings.exe_rec = "0";
        opened.clear();
        // The opener is shared beyond this fixture and the lambda captures this, so TearDown has
        // to replace it before the fixture is destroyed. Addresses are recorded here instead of
        // reaching the desktop.
        desktop_opener() = [this](const QUrl& url) {
            opened << url;
            return true;
        };
    }
    // Unloads and destroys the windows while st and forms still exist, then undoes the two
    // settings that outlive a test, the desktop opener and the clock.
    void TearDown() override {
        forms.unload_all();
        Forms::destroy_unloaded();
        desktop_opener() = [](const QUrl&) { return false; };
        set_now(std::nullopt);
    }

    void prepare(AppState& s) {
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
    }

    // Takes the window from the registry, so forms.find sees the same one, and shows it, so a loop
    // can call this again to start each case with a visible main window.
    Wavecart* main_window() {
        Wavecart* w = forms.get<Wavecart>();
        w->show();
        return w;
    }

    // A file of the given CP932 lines, CR LF ended.
    fs::path text_file(const std::string& name, std::initializer_list<const char*> lines) {
        // The literals are UTF-8 in the source, while the viewer reads CP932, so each line is
        // converted before it is written.
        std::string bytes;
        for (const char* l : lines) bytes += utf8_to_cp932(l) + "\r\n";
        const fs::path p = dir.path() / "logs" / name;
        write_file(p, bytes);
        return p;
    }

    // Only looks for a loaded viewer and does not create one, so a null result is the tests'
    // evidence that no viewer is open. The pointer must not be kept past close_viewer.
    frmDisp* viewer() { return forms.find<frmDisp>(); }

    // Ends the viewer through its OK handler and destroys it, after which viewer() is null. The
    // ASSERT returns from this helper only, not from the calling test.
    void close_viewer() {
        ASSERT_NE(viewer(), nullptr);
        viewer()->cmdOK_Click();
        Forms::destroy_unloaded();
    }

    // The declaration order matters: st is built on ui and forms on st, and destruction in reverse
    // order removes forms before the state it refers to.
    test::ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    Forms forms{st};
    QList<QUrl> opened;
};

// One display command: how it is triggered, the file it must show and whether the main
// window hides while the viewer is open.
struct DisplayCase {
    const char* name;
    std::function<void(Wavecart&)> trigger;
    // Called after the trigger, so it sees the state as the command left it.
    std::function<fs::path(AppState&)> file;
    bool hides;
};

// Enables the action first, because QAction::trigger does nothing on a disabled one. Tests that
// use this therefore say nothing about when the program enables the command.
void menu(Wavecart&, QAction* a) {
    a->setEnabled(true);
    a->trigger();
}
// A disabled button ignores click(), hence the enabling. It takes effect only if the button's
// parents are enabled too.
void button(QPushButton* b) {
    b->setEnabled(true);
    b->click();
}
// Goes through the action behind the toolbar key, found by its caption, so the caption must match
// the toolbar's text exactly, half-width and full-width forms included.
void key(Wavecart& w, const char* k) { menu(w, w.Toolbar1_Buttons(QString::fromUtf8(k))); }

TEST_F(Display, EachCommandShowsItsFileAndHidesOrKeepsTheMainWindow) {
    InputDescription& in = st.input;
    in.in_name = text_file("CQWW.ALL", {"ALL 1", "ALL 2"});
    in.f_type = "all";
    // No field holds this path: the command derives it from in_name, logs/CQWW.ALL giving
    // logs/CQWW.dup.
    text_file("CQWW.dup", {"dupe"});
    // This copy exists although f_type is "all", so the input commands must pick in_name and not
    // simply any copy that is set.
    in.ctestwin_out_name = text_file("c_ctestwin2zlog.all", {"ctestwin copy"});
    in.out_name_l2z_txt = text_file("x_l2z.txt", {"l2t"});
    in.out_name_l2z_all = text_file("x_l2z.all", {"l2a"});
    in.out_name_zt2a = text_file("x_zt2a.all", {"zt2a"});
    in.out_name_za2t = text_file("x_za2t.txt", {"za2t"});
    in.out_name_log2a_all = text_file("x_log2a.all", {"log2a"});
    in.out_name_z2a = text_file("x_z2a.all", {"z2a"});
    in.Get_Mng_result_name = text_file("CQWW.mng_rslt", {"mng"});
    st.main.Henkan_Result_name = text_file("result.txt", {"結果"});
    // These three are looked up by fixed name in the program folder, not in logs and not through a
    // state field.
    write_file(dir.path() / "Wavecart_Rireki.cfg", "rireki\r\n");
    write_file(dir.path() / "Wavecart.rmk1", "rmk1\r\n");
    write_file(dir.path() / "Wavecart.rmk2", "rmk2\r\n");
    const fs::path logs = dir.path() / "logs";
    const fs::path data = dir.path();

    // The commands for the input, the dupe list and z2a leave the main window visible; the other
    // rows expect it to hide. Where a menu, key and button lead to the same file, each has its own
    // row.
    const DisplayCase cases[] = {
        {"menu in", [](Wavecart& w) { menu(w, w.mnuDisp_in); }, [](AppState& s) { return s.input.in_name; }, false},
        {"key in", [](Wavecart& w) { key(w, "入力ﾌｧｲﾙ"); }, [](AppState& s) { return s.input.in_name; }, false},
        {"button in", [](Wavecart& w) { button(w.cmdDisp_in); }, [](AppState& s) { return s.input.in_name; }, false},
        {"menu dup", [](Wavecart& w) { menu(w, w.mnuDisp_dup); }, [logs](AppState&) { return logs / "CQWW.dup"; },
         false},
        {"key dup", [](Wavecart& w) { key(w, "＊．ｄｕｐ"); }, [logs](AppState&) { return logs / "CQWW.dup"; }, false},
        {"menu l2t", [](Wavecart& w) { menu(w, w.mnuDisp_l2t); }, [](AppState& s) { return s.input.out_name_l2z_txt; },
         true},
        {"menu l2a", [](Wavecart& w) { menu(w, w.mnuDisp_l2a); }, [](AppState& s) { return s.input.out_name_l2z_all; },
         true},
        {"menu zt2a", [](Wavecart& w) { menu(w, w.mnuDisp_zt2a); }, [](AppState& s) { return s.input.out_name_zt2a; },
         true},
        {"menu za2t", [](Wavecart& w) { menu(w, w.mnuDisp_za2t); }, [](AppState& s) { return s.input.out_name_za2t; },
         true},
        {"menu log2a", [](Wavecart& w) { menu(w, w.mnuDisp_log2a); },
         [](AppState& s) { return s.input.out_name_log2a_all; }, true},
        {"menu mng", [](Wavecart& w) { menu(w, w.mnuDisp_Get_Mng_result); },
         [](AppState& s) { return s.input.Get_Mng_result_name; }, true},
        {"button mng", [](Wavecart& w) { button(w.cmdDisp_Get_Mng_result); },
         [](AppState& s) { return s.input.Get_Mng_result_name; }, true},
        {"menu ini", [](Wavecart& w) { menu(w, w.mnuDisp_Wavecart_ini); },
         [data](AppState&) { return data / "Wavecart.ini"; }, true},
        {"menu new ini", [](Wavecart& w) { menu(w, w.mnuDisp_Wavecart_new_ini); },
         [data](AppState&) { return data / "Wavecart_new.ini"; }, true},
        {"menu rireki", [](Wavecart& w) { menu(w, w.mnuDisp_Wavecart_Rireki_cfg); },
         [data](AppState&) { return data / "Wavecart_Rireki.cfg"; }, true},
        {"menu rmk1", [](Wavecart& w) { menu(w, w.mnuDisp_Wavecart_rmk1); },
         [data](AppState&) { return data / "Wavecart.rmk1"; }, true},
        {"menu rmk2", [](Wavecart& w) { menu(w, w.mnuDisp_Wavecart_rmk2); },
         [data](AppState&) { return data / "Wavecart.rmk2"; }, true},
        {"button result", [](Wavecart& w) { button(w.cmdDisp_Henkan_Result); },
         [](AppState& s) { return s.main.Henkan_Result_name; }, true},
        {"menu z2a", [](Wavecart& w) { menu(w, w.mnuDisp_z2a); }, [](AppState& s) { return s.input.out_name_z2a; },
         false},
        {"key z2a", [](Wavecart& w) { key(w, "z2a表示"); }, [](AppState& s) { return s.input.out_name_z2a; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Wavecart* w = main_window();
        // Set afresh for each case, so that none inherits the value a previous command or viewer
        // left behind.
        st.main.disp_return_flag = 1;
        c.trigger(*w);
        QApplication::processEvents();
        frmDisp* v = viewer();
        ASSERT_NE(v, nullptr);
        const fs::path file = c.file(st);
        // The title names the input as well as the file shown; for the input commands both halves
        // are the same path.
        EXPECT_EQ(v->windowTitle(), qs("in : " + path_text(st.input.in_name) + "        out: " + path_text(file)));
        QStringList expected;
        // The file is read after the command ran, so a settings file rewritten by the command is
        // compared in its new form. The loop runs once, over the whole content.
        for (const auto& l : {read_file(file)}) {
            // Skipping empty parts drops the piece after the last line end: "ALL 1\r\nALL 2\r\n"
            // gives two expected rows, not three.
            for (const QString& line : qs(cp932_to_utf8(l)).split("\r\n", Qt::SkipEmptyParts)) expected << line;
        }
        EXPECT_EQ(rows_of(v->List1), expected);
        EXPECT_EQ(w->isVisible(), !c.hides);
        close_viewer();
        EXPECT_EQ(viewer(), nullptr);
        EXPECT_TRUE(forms.find<Wavecart>()->isVisible()) << "closing brings the main window back";
    }
    // Checked once after the loop: a message box raised by any of the cases would still be
    // recorded here.
    EXPECT_TRUE(ui.boxes.empty());
}

TEST_F(Display, CtestwinInputButtonShowsTheCopyTheMenuTheLog) {
    st.input.in_name = text_file("x.lg8", {"binary"});
    st.input.ctestwin_out_name = text_file("x_ctestwin2zlog.all", {"copy"});
    // With this input format the button turns to the converted copy, while the menu command still
    // shows in_name itself.
    st.input.f_type = "lg8";
    Wavecart* w = main_window();
    button(w->cmdDisp_in);
    EXPECT_EQ(rows_of(viewer()->List1), QStringList{"copy"});
    // The viewer has to go before the next command, since one that is still open would keep the
    // rows it has.
    close_viewer();
    menu(*w, w->mnuDisp_in);
    EXPECT_EQ(rows_of(viewer()->List1), QStringList{"binary"});
}

TEST_F(Display, SettingsFileShownIsWrittenFirst) {
    Wavecart* w = main_window();
    // Changed in memory only, after SetUp wrote the file; the row can appear in the viewer only if
    // the command saves the settings before loading them.
    st.settings.QSL_Q = "Q";
    menu(*w, w->mnuDisp_Wavecart_ini);
    EXPECT_TRUE(rows_of(viewer()->List1).contains("QSL_Q=Q"));
}

TEST_F(Display, MissingFileGivesAnEmptyListAndTheProgramGoesOn) {
    Wavecart* w = main_window();
    // The path is set but the file is never written, so the load has nothing to open. The viewer
    // must still come up, with no rows and the missing path in its title.
    st.input.out_name_l2z_txt = dir.path() / "logs" / "gone_l2z.txt";
    menu(*w, w->mnuDisp_l2t);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(viewer()->List1->count(), 0);
    EXPECT_TRUE(viewer()->windowTitle().endsWith(qs(path_text(st.input.out_name_l2z_txt))));
    EXPECT_FALSE(ui.ended);
    close_viewer();
    EXPECT_TRUE(forms.find<Wavecart>()->isVisible());
}

TEST_F(Display, UndefinedBytesShowAsQuestionMarksAndAHugeLineLoads) {
    Wavecart* w = main_window();
    // 1 << 20 is 1,048,576 characters in a single line.
    const std::string huge(1 << 20, 'A');
    // 0x85 0x40 is a lead byte pair CP932 does not define.
    write_file(dir.path() / "logs" / "odd.txt", "ab\x85\x40" "cd\r\n" + huge + "\r\nend\r\n");
    st.input.in_name = dir.path() / "logs" / "odd.txt";
    QElapsedTimer t;
    t.start();
    menu(*w, w->mnuDisp_in);
    QApplication::processEvents();
    // A wide limit of 20 seconds, meant to catch a load whose time grows out of proportion with
    // the line length, not to measure speed.
    EXPECT_LT(t.elapsed(), 20000);
    const QStringList rows = rows_of(viewer()->List1);
    ASSERT_EQ(rows.size(), 3);
    // U+FFFD is Unicode's replacement character; the undefined pair must come out as a question
    // mark instead. The next checks accept one or more marks, but "cd" has to survive, so decoding
    // resumes right after the pair.
    EXPECT_FALSE(rows[0].contains(QChar(0xFFFD)));
    EXPECT_TRUE(rows[0].startsWith("ab?"));
    EXPECT_TRUE(rows[0].endsWith("cd"));
    EXPECT_EQ(rows[1].size(), 1 << 20);
    EXPECT_EQ(rows[2], "end");
}

TEST_F(Display, AViewerOpenAgainKeepsItsFile) {
    st.input.in_name = text_file("a.all", {"first"});
    Wavecart* w = main_window();
    menu(*w, w->mnuDisp_in);
    // The file exists, so the rows stay at "first" because the viewer is already open and not
    // because the second load failed.
    text_file("a.dup", {"second"});
    menu(*w, w->mnuDisp_dup);
    EXPECT_EQ(rows_of(viewer()->List1), QStringList{"first"});
}

TEST_F(Display, DupeListIsTheInputWithExtensionDup) {
    EXPECT_EQ(dupe_list_path("D:/2024/JIDX.TXT"), fs::path("D:/2024/JIDX.dup"));
    // Only the last component's extension is replaced; the dot in the folder name a.b stays as it
    // is.
    EXPECT_EQ(dupe_list_path("/logs/a.b/CQWW.ALL"), fs::path("/logs/a.b/CQWW.dup"));
}

TEST_F(Display, CountShowsTheNameMasterEntries) {
    fs::create_directories(dir.path() / "name");
    std::string master = "head1\r\nhead2\r\n";
    for (int i = 0; i < 1500; ++i) master += "JA1AAA,NAME\r\n";
    write_file(dir.path() / "name" / "name_mas.txt", master);
    Wavecart* w = main_window();
    // The setting holds the folder as CP932 text with a closing slash, not as a path object.
    st.settings.name_mas_dir = path_to_cp932(dir.path() / "name") + "/";
    button(w->cmdCount);
    // 1502 lines and the count after the last line end: 1503 lines less the two headers.
    EXPECT_EQ(w->lblShori->text(), u("name_mas．txt ：　") + QString::number(st.main.name_mas_count) + u("　件"));
    // The label was compared with the counter in the state; this ties that counter to the file, so
    // the pair of checks covers both the count and its display.
    EXPECT_EQ(st.main.name_mas_count, CountLines(dir.path() / "name" / "name_mas.txt") - 2);
}

// ---- the toolbar ----

TEST_F(Display, EachToolbarKeyRunsItsCommand) {
    st.input.in_name = text_file("CQWW.ALL", {"in"});
    st.input.out_name_z2a = text_file("CQWW_z2a.all", {"z2a"});
    // One complete row of 15 quoted fields, so that the grid editor has a record to load.
    st.input.out_name_con_n = text_file("c_cn.csv", {"\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"RMK1\",\"\",\"0\""});
    st.input.out_name_ham_n = text_file("h_hn.csv", {"\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"RMK1\",\"\",\"0\""});
    text_file("CQWW.dup", {"dup"});
    const fs::path new_ini = dir.path() / "Wavecart_new.ini";
    struct KeyCase {
        const char* key;
        std::function<void(Wavecart&)> check;
    };
    // Each check runs directly after its key is dispatched. The last entry has an unknown caption
    // and must open no viewer.
    const KeyCase keys[] = {
        {"開く", [&](Wavecart& w) {
             EXPECT_EQ(ui.dialogs_shown.size(), 1u);
             EXPECT_TRUE(w.Frame08->isEnabled());
         }},
        {"開 z", [&](Wavecart& w) {
             EXPECT_EQ(ui.dialogs_shown.size(), 1u);
             EXPECT_TRUE(w.Frame08->isEnabled());
         }},
        {"ini 作成", [&](Wavecart& w) {
             EXPECT_NE(read_file(new_ini).find("QSL_Q=K"), std::string::npos);
             EXPECT_EQ(w.lblShori->text(), u("\u3000ini 作成完了"));
         }},
        // Convert runs and stops at the missing country file.
        {"変換", [&](Wavecart&) {
             ASSERT_EQ(ui.boxes.size(), 1u);
             EXPECT_NE(ui.boxes[0].text.find("cty.dat"), std::string::npos);
         }},
        {"入力ﾌｧｲﾙ", [&](Wavecart&) { EXPECT_EQ(rows_of(viewer()->List1), QStringList{"in"}); }},
        {"z2a表示", [&](Wavecart&) { EXPECT_EQ(rows_of(viewer()->List1), QStringList{"z2a"}); }},
        {"contest_n", [&](Wavecart&) { EXPECT_NE(forms.find<Grid5frm>(), nullptr); }},
        {"hamlog_n", [&](Wavecart&) { EXPECT_NE(forms.find<Grid4frm>(), nullptr); }},
        {"＊．ｄｕｐ", [&](Wavecart&) { EXPECT_EQ(rows_of(viewer()->List1), QStringList{"dup"}); }},
        {"no such key", [&](Wavecart&) { EXPECT_EQ(viewer(), nullptr); }},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        Wavecart* w = main_window();
        // Disabled beforehand, so the two open commands can pass only by enabling it themselves.
        w->Frame08->setEnabled(false);
        ui.dialogs_shown.clear();
        // Scripts a file dialog that returns no file, enough to see that the dialog was shown.
        ui.choose_files({});
        // SetUp already wrote this file; without the removal its old content could satisfy the
        // check.
        fs::remove(new_ini);
        st.settings.QSL_Q = "K";
        ui.boxes.clear();
        // Only convert raises a message box here, so only it gets an answer; one queued for
        // another key would be left over for a later case.
        if (std::string(k.key) == "変換") ui.answer(vbOK);
        // Calls the dispatcher directly instead of using an action, which also lets a caption that
        // no button has be tried.
        w->Toolbar1_ButtonClick(QString::fromUtf8(k.key));
        k.check(*w);
        // Drops the scripted dialog result that keys without a file dialog did not use, so it
        // cannot reach the next case.
        ui.dialogs.clear();
        // A viewer left open would keep its file and spoil the next display key, and a grid editor
        // left loaded would be found by a later check.
        if (viewer()) close_viewer();
        close_grid_editors(forms);
        Forms::destroy_unloaded();
    }
}

TEST_F(Display, OutputCommandsOpenTheGridEditorsWithTheMainWindowShown) {
    st.input.out_name_con_n = text_file("c_cn.csv", {"\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"RMK1\",\"\",\"0\""});
    st.input.out_name_ham_n = text_file("h_hn.csv", {"\"JA1ABC\",\"24/03/01\",\"09:15J\",\"599\",\"599\",\"7\",\"CW\",\"10\",\"\",\"N\",\"\",\"\",\"RMK1\",\"\",\"0\""});
    const std::pair<const char*, std::function<void(Wavecart&)>> cases[] = {
        {"menu con_n", [](Wavecart& w) { menu(w, w.mnuDisp_con_n_new); }},
        {"button con_n", [](Wavecart& w) { button(w.cmdDisp_con_n_new); }},
        {"key con_n", [](Wavecart& w) { key(w, "contest_n"); }},
        {"menu ham_n", [](Wavecart& w) { menu(w, w.mnuDisp_ham_n_new); }},
        {"button ham_n", [](Wavecart& w) { button(w.cmdDisp_ham_n_new); }},
        {"key ham_n", [](Wavecart& w) { key(w, "hamlog_n"); }},
    };
    for (const auto& [name, trigger] : cases) {
        SCOPED_TRACE(name);
        Wavecart* w = main_window();
        trigger(*w);
        // The case name decides the expected editor: "key con_n" contains "con" and expects
        // Grid5frm, "key ham_n" does not and expects Grid4frm.
        const bool five = std::string(name).find("con") != std::string::npos;
        // Both editors are checked in every case, so opening the wrong one, or both at once, fails
        // as well.
        EXPECT_EQ(five, forms.find<Grid5frm>() != nullptr);
        EXPECT_EQ(!five, forms.find<Grid4frm>() != nullptr);
        EXPECT_EQ(st.main.disp_name, five ? st.input.out_name_con_n : st.input.out_name_ham_n);
        EXPECT_EQ(viewer(), nullptr);
        EXPECT_TRUE(w->isVisible());
        close_grid_editors(forms);
        Forms::destroy_unloaded();
    }
}

TEST_F(Display, MakeIniWritesTheSavedSet) {
    Wavecart* w = main_window();
    // SetUp created this file; removing it means the text read below was written by the command.
    fs::remove(dir.path() / "Wavecart_new.ini");
    st.settings.YYYY = "2023";
    menu(*w, w->makeIni);
    const std::string text = read_file(dir.path() / "Wavecart_new.ini");
    // The line end is part of the search, so a value with anything after 2023 would not match.
    EXPECT_NE(text.find("YYYY=2023\r\n"), std::string::npos);
    EXPECT_EQ(w->lblShori->text(), u("\u3000ini 作成完了"));
}

// ---- the end ----

TEST_F(Display, EndSavesSettingsAndPositionAndDeletesWorkFiles) {
    Wavecart* w = main_window();
    write_file(dir.path() / "Work" / "temp_s.csv", "x");
    write_file(dir.path() / "Wavecart.001", "x");
    write_file(dir.path() / "Wavecart.rmk1", "");
    write_file(dir.path() / "Wavecart.rmk2", "");
    // Removed so that the YYYY line found afterwards can come only from the save made at the end.
    fs::remove(dir.path() / "Wavecart.ini");
    st.settings.YYYY = "2022";
    // Under the scripted UI the program's end arrives as an exception, so the test goes on and can
    // inspect the folder as the end left it.
    EXPECT_THROW(w->Toolbar1_ButtonClick(u("終了")), ProgramEnded);
    EXPECT_NE(read_file(dir.path() / "Wavecart.ini").find("YYYY=2022"), std::string::npos);
    EXPECT_NE(read_file(dir.path() / kPositionFile).find("[Position_Wavecart]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "Work" / "temp_s.csv"));
    EXPECT_FALSE(fs::exists(dir.path() / "Wavecart.001"));
}

TEST_F(Display, CloseBoxSavesNothing) {
    Wavecart* w = main_window();
    // The same work file as in the orderly end, with the opposite outcome expected: here it must
    // survive, and neither the settings nor the position file may appear.
    write_file(dir.path() / "Work" / "temp_s.csv", "x");
    fs::remove(dir.path() / "Wavecart.ini");
    w->close();
    Forms::destroy_unloaded();
    EXPECT_EQ(forms.find<Wavecart>(), nullptr);
    EXPECT_FALSE(fs::exists(dir.path() / "Wavecart.ini"));
    EXPECT_FALSE(fs::exists(dir.path() / kPositionFile));
    EXPECT_TRUE(fs::exists(dir.path() / "Work" / "temp_s.csv"));
}

// The handler is called as the button's click calls it: the program's end, which never
// returns, must not unwind through Qt's own frames.
TEST_F(Display, StopEndsAtOnceAndAnInterruptedWriteLeavesTheOldFile) {
    Wavecart* w = main_window();
    const fs::path out = dir.path() / "logs" / "out.csv";
    write_file(out, "old\r\n");
    {
        // No commit is made on f. The macro catches the exception inside this block, and f is then
        // destroyed uncommitted at the closing brace, so the old content must still be in place.
        AtomicFile f(out);
        f.write("half of the new");
        EXPECT_THROW(w->cmdStop_Click(), ProgramEnded);
    }  // the stop unwinds before the commit
    EXPECT_EQ(read_file(out), "old\r\n");
    EXPECT_TRUE(ui.ended);
}

// ---- the window menus ----

TEST_F(Display, ConfigHidesTheMainWindowUntilItCloses) {
    Wavecart* w = main_window();
    // Removed so that its return shows the command saves the settings before the configuration
    // window opens.
    fs::remove(dir.path() / "Wavecart.ini");
    menu(*w, w->mnuConfig);
    EXPECT_TRUE(fs::exists(dir.path() / "Wavecart.ini"));
    EXPECT_FALSE(w->isVisible());
    frmConfig* c = forms.find<frmConfig>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isVisible());
    c->close();
    Forms::destroy_unloaded();
    // The main window is looked up again after the close, so the check holds for whatever the
    // registry has loaded at that point.
    ASSERT_NE(forms.find<Wavecart>(), nullptr);
    EXPECT_TRUE(forms.find<Wavecart>()->isVisible());
}

TEST_F(Display, DownloadKeepsTheMainWindowAndClosingItLeavesTheProgramRunning) {
    int ended = 0;
    forms.on_last_unloaded = [&] { ++ended; };
    Wavecart* w = main_window();
    menu(*w, w->mnuDownload);
    EXPECT_TRUE(w->isVisible());
    frmDownLoad* d = forms.find<frmDownLoad>();
    ASSERT_NE(d, nullptr);
    d->close();
    Forms::destroy_unloaded();
    QApplication::processEvents();
    // The main window is hidden or visible but still loaded, so the download window was not the
    // last one and the callback must not have run.
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(ui.ended);
    ASSERT_NE(forms.find<Wavecart>(), nullptr);
    EXPECT_TRUE(forms.find<Wavecart>()->isVisible());
}

TEST_F(Display, ReadMeWithAndWithoutTheFile) {
    Wavecart* w = main_window();
    // The folder has no read-me yet, so the command raises one message box, which needs an answer
    // queued beforehand.
    ui.answer(vbOK);
    menu(*w, w->mnuDisp_Pelk);
    EXPECT_EQ(viewer(), nullptr);
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(ui.boxes[0].text, "[\u3000Ｒｅａｄｍｅ．ｔｘｔ  ]  がありません。\r\n" + dir_text(dir.path() / "") +
                                    "\u3000に ｃｏｐｙ して下さい。\r\n\r\n");
    EXPECT_EQ(ui.boxes[0].icon, vbCritical);
    EXPECT_EQ(ui.boxes[0].title, "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。");
    EXPECT_TRUE(w->isVisible());

    write_file(dir.path() / "Readme.txt", SJ("読んでね") + "\r\n");
    st.main.disp_return_flag = 1;
    menu(*w, w->mnuDisp_Pelk);
    ASSERT_NE(viewer(), nullptr);
    EXPECT_EQ(rows_of(viewer()->List1), QStringList{u("読んでね")});
    EXPECT_TRUE(w->isVisible());
    // The flag set before the command is unchanged and the main window stays visible, unlike the
    // display commands that hide it.
    EXPECT_EQ(st.main.disp_return_flag, 1);
}

// Help › ReadMe on the program folder that ./run lays: the Japanese read-me, whole.
TEST(StarterFolderReadMe, HelpShowsTheLaidReadMe) {
    test::Program p;
    ASSERT_TRUE(p.start());
    Wavecart* w = p.forms.find<Wavecart>();
    ASSERT_TRUE(w && w->isVisible());
    menu(*w, w->mnuDisp_Pelk);
    frmDisp* v = p.forms.find<frmDisp>();
    ASSERT_NE(v, nullptr);
    const QStringList rows = rows_of(v->List1);
    // Joining with CR LF and adding the final one rebuilds the whole file, so a dropped blank line
    // or a split row shows up as a difference.
    EXPECT_EQ(rows.join("\r\n") + "\r\n", qs(cp932_to_utf8(read_file(p.P / "Readme.txt"))));
    EXPECT_TRUE(rows.contains(u("■ この版でできないこと")));
    EXPECT_TRUE(p.ui.boxes.empty());
}

TEST_F(Display, HelpOpensTheHelpFileOrSaysItIsMissing) {
    Wavecart* w = main_window();
    // The menu entry is not visible, so the test calls its handler directly.
    EXPECT_FALSE(w->mnuWavecart_hlp->isVisible());
    ui.answer(vbOK);
    w->mnuWavecart_hlp_Click();
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(ui.boxes.size(), 1u);
    write_file(dir.path() / "Wavecart.HLP", "help");
    w->mnuWavecart_hlp_Click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(qs(path_text(dir.path() / "Wavecart.HLP"))));
}

TEST_F(Display, HomepageIsASettingAndOnlyAWebAddressOpens) {
    Wavecart* w = main_window();
    EXPECT_FALSE(w->mnuHomepage->isEnabled()) << "no homepage by default";
    // The handler is called although its action is disabled, so it has to refuse an unset address
    // by itself.
    w->mnuHomepage_Click();
    EXPECT_TRUE(opened.isEmpty());
    // One of each kind to refuse: a file address, a script address, text without a scheme, and a
    // Windows path, whose drive letter can be parsed as a scheme.
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "notaurl", "C:\\x.exe"}) {
        st.settings.homepage_url = bad;
        w->mnuHomepage_Click();
    }
    EXPECT_TRUE(opened.isEmpty());
    st.settings.homepage_url = "https://ham.example.org/~op/";
    w->mnuHomepage_Click();
    ASSERT_EQ(opened.size(), 1);
    // The address must arrive unchanged, with the tilde not percent-encoded.
    EXPECT_EQ(opened[0].toString(), "https://ham.example.org/~op/");
}

}  // namespace
}  // namespace wavecart
