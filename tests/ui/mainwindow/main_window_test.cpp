// The main window loaded offscreen on a prepared program folder: the stored settings put
// onto its controls, the state after the whole load, the caption, the result grid, which
// settings file each load reads, and the Convert gate with the display commands.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/run/main_window_rules.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QStackedWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>
#include <map>

namespace wavecart {
namespace {

using test::TempDir;
using test::write_file;

// Object names looked up with findChild in snapshot(). Check7, Check8, Check11 and Check16 are
// left out here and asserted after the whole load instead. A name added to this list is also
// checked by the fresh-set test, which expects 0 unless the name is among its listed defaults.
const char* const kCheckBoxes[] = {"Check02", "Check04", "Check05", "Check06", "Check09", "Check1",  "Check2",
                                   "Check3",  "Check4",  "Check5",  "Check6",  "Check9",  "Check10", "Check12",
                                   "Check14", "Check15", "Check17", "Check18", "Check19", "Check20", "Check21",
                                   "Check22", "Check23", "Check25", "Check26", "Check27", "Check28", "Check29"};
// These are names of QButtonGroup objects, not of single radio buttons, so what is compared is the
// id of the checked member. The fresh-set test expects member 0 in each of them except Option4,
// where it expects member 2.
const char* const kGroups[] = {"Option02", "Option04", "Option08", "Option1", "Option2",
                               "Option3",  "Option4",  "Option6",  "Option10"};

// What the check boxes and option groups show right after the load restores them from the settings.
struct Restored {
    // Keyed by object name; 1 is ticked, 0 is not, and -1 means the window has no check box of
    // that name.
    std::map<std::string, int> boxes;
    // Keyed by group name; the value is the checked member's id, or -2 when the group itself was
    // not found.
    std::map<std::string, int> groups;
    bool a2t = false, t2a = false;
};

// Reads the controls through their object names and copies plain values, so the result stays as it
// was even when later steps of the load change the same controls.
Restored snapshot(Wavecart& w) {
    Restored r;
    for (const char* name : kCheckBoxes) {
        auto* box = w.findChild<QCheckBox*>(name);
        // A missing box is recorded as -1 instead of being dereferenced. No test expects -1, so a
        // renamed control fails with its name in the message and does not crash the run.
        r.boxes[name] = box ? value(box) : -1;
    }
    for (const char* name : kGroups) {
        auto* g = w.findChild<QButtonGroup*>(name);
        // Qt's checkedId() already returns -1 for a group with nothing checked, so -2 is used to
        // keep a missing group apart from an empty one.
        r.groups[name] = g ? g->checkedId() : -2;
    }
    r.a2t = w.mnuMake_a2t->isChecked();
    r.t2a = w.mnuMake_t2a->isChecked();
    return r;
}

// The main window with a look at its controls right after the stored settings were put on.
class ProbeWavecart : public Wavecart {
public:
    // The tests load this class through forms.get<ProbeWavecart>() in place of the plain window,
    // so the real load runs with the probe attached.
    explicit ProbeWavecart(Forms& f) : Wavecart(f) {}
    // Filled in during the load by settings_applied(). Tests read this copy, not the controls,
    // when they want the restored state apart from the final one.
    Restored after_restore;

protected:
    // Hook called by the base window in the middle of its load. It has to be reached after
    // construction: a virtual call from the base constructor would not arrive at this override,
    // and after_restore would stay empty.
    void settings_applied() override { after_restore = snapshot(*this); }
};

// Looks up a child by type and object name and reports a missing one as a test failure carrying
// the name.
template <class W>
W* find(QWidget* w, const QString& name) {
    W* c = w->findChild<W*>(name);
    // EXPECT is needed because the ASSERT macros return void and cannot be used in a function that
    // returns a value. The test therefore goes on with a null pointer, so a caller that uses the
    // result must be sure of the control or check it first.
    EXPECT_NE(c, nullptr) << name.toStdString();
    return c;
}

// Turns the UTF-8 literals of this file into QString for comparison with control texts.
QString u(const char* s) { return QString::fromUtf8(s); }

// A program folder holding a fresh saved set and configuration, with the clock fixed.
class MainWindow : public testing::Test {
protected:
    // Writes the settings files with a throwaway AppState and then reads them into st. This way st
    // holds what came back from disk and nothing left over from creating the files. The clock is
    // fixed before anything else, and the Work folder exists before any path leads into it.
    void SetUp() override {
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
        start(st);
    }
    // The fixed clock is global to the test program, so it is released here. TearDown also runs
    // after a failed ASSERT, which a reset at the end of a test body would not.
    void TearDown() override { set_now(std::nullopt); }

    // Has to run on every new AppState before any settings call, because the paths decide which
    // files are read and written. Joining with an empty part leaves a trailing separator on each
    // folder path.
    void prepare(AppState& s) {
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
    }

    // What start-up has done before the main window loads: the saved set and the
    // configuration read.
    void start(AppState& s) {
        // Tests that build their own AppState call this before creating Forms on it, and after any
        // edit of the files, since the values are taken from disk at this moment.
        prepare(s);
        ini::ini_read_new(s);
        ini::ini_read_cfg(s);
    }

    // Changes keys of a settings file through the settings module.
    template <class Edit>
    void edit_saved_set(Edit&& edit) {
        // Works as read, change, write on a separate AppState, so keys the edit does not touch
        // keep their stored values. The fixture's st is not changed, yet a window loaded on it
        // afterwards still shows the edit, because the first load reads the saved set again.
        AppState s(ui);
        prepare(s);
        ini::ini_read_new(s);
        edit(s.settings);
        ini::ini_write_new(s);
    }
    template <class Edit>
    void edit_cfg(Edit&& edit) {
        // The same read, change, write for the configuration file. The caller starts a new
        // AppState afterwards so that the changed configuration is read.
        AppState s(ui);
        prepare(s);
        ini::ini_read_cfg(s);
        edit(s.settings);
        ini::ini_write_cfg(s);
    }

    // The order of these four members matters. st is built on ui and forms on st, and destruction
    // runs backwards, so the windows go first, then the state, then the folder, and the ui last.
    test::ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    Forms forms{st};
};

TEST_F(MainWindow, FreshSavedSetTicksExactlyTheDefaultBoxesAndMembers) {
    auto* w = forms.get<ProbeWavecart>();
    // The snapshot is checked and not the live controls, because later load steps act on some of
    // the same boxes, Check6 among them.
    const Restored& r = w->after_restore;
    for (const char* name : kCheckBoxes) {
        const std::string n = name;
        // These six names are the full set of default ticks; a new default has to be added here.
        // Check04 and Check4 are different controls, so the leading zero counts.
        const bool on = n == "Check1" || n == "Check2" || n == "Check6" || n == "Check04" || n == "Check05" ||
                        n == "Check14";
        EXPECT_EQ(r.boxes.at(n), on ? 1 : 0) << n;
    }
    for (const char* name : kGroups) EXPECT_EQ(r.groups.at(name), std::string(name) == "Option4" ? 2 : 0) << name;
    EXPECT_FALSE(r.a2t);
    EXPECT_FALSE(r.t2a);
}

TEST_F(MainWindow, StoredValuesAControlCannotTakeFallBackToTheDefault) {
    // The first three values are out of range and the rest are valid or nearly so. The fallback is
    // each control's own default and not a fixed 0: Check5 "7" gives 0, Check1 "-1" gives 1, and
    // Option4 "9" gives member 2.
    edit_saved_set([](Settings& s) {
        s.Check5 = "7";
        s.Check1 = "-1";
        s.Option4 = "9";
        s.Option02 = "1";
        s.Check10 = "1";
        // The menu flags compare the stored text and not its number: "01" leaves the item
        // unchecked, while "1" in the next line checks its neighbour.
        s.Make_a2t = "01";
        s.Make_t2a = "1";
    });
    auto* w = forms.get<ProbeWavecart>();
    const Restored& r = w->after_restore;
    EXPECT_EQ(r.boxes.at("Check5"), 0);
    EXPECT_EQ(r.boxes.at("Check1"), 1);
    EXPECT_EQ(r.groups.at("Option4"), 2);
    EXPECT_EQ(r.groups.at("Option02"), 1);
    EXPECT_EQ(r.boxes.at("Check10"), 1);
    EXPECT_FALSE(r.a2t);
    EXPECT_TRUE(r.t2a);
}

TEST_F(MainWindow, AfterTheLoadWithoutInput) {
    // get() returns a window that has been loaded but not shown, so everything below is the state
    // a user would meet at the first display.
    auto* w = forms.get<Wavecart>();
    EXPECT_EQ(w->objectName(), "Wavecart");
    EXPECT_FALSE(w->isVisible());

    // The input label asks for an input; Convert is closed.
    EXPECT_EQ(w->lblIn_name->text(), u("ﾒﾆｭｰより入力ﾌｧｲﾙを指定して下さい。"));
    // Red marks the prompt as a request, as opposed to the name of a chosen file.
    EXPECT_EQ(fore(w->lblIn_name), QColor(255, 0, 0));
    EXPECT_FALSE(w->cmdStart->isEnabled());
    EXPECT_FALSE(find<QAction>(w, u("Toolbar1(変換)"))->isEnabled());
    EXPECT_FALSE(w->mnuDisp_QSOBank->isEnabled());
    EXPECT_FALSE(w->mnuDisp_in->isEnabled());
    EXPECT_FALSE(w->mnuDisp_Get_Mng_result->isEnabled());
    EXPECT_FALSE(w->cmdDisp_Get_Mng_result->isEnabled());

    // Hidden and disabled commands.
    EXPECT_FALSE(w->mnuQSOBank->isVisible());
    EXPECT_FALSE(w->mnuWavecart_hlp->isVisible());
    EXPECT_FALSE(w->mnuDisp_log2a->isEnabled());
    EXPECT_FALSE(w->cmdDisp_Henkan_Result->isEnabled());
    EXPECT_FALSE(w->cmdDisp_mas_dat->isEnabled());
    EXPECT_FALSE(w->Command1(1)->isEnabled());
    EXPECT_TRUE(w->Command1(0)->isEnabled());
    EXPECT_EQ(w->Command1(1)->text(), "$DX");
    EXPECT_EQ(w->Command1(10)->text(), u("州名"));
    EXPECT_TRUE(w->Option01(0)->isChecked());
    EXPECT_EQ(value(w->Check14), 1);

    // No web look-up without the internet flag.
    EXPECT_EQ(value(w->Check18), 0);
    EXPECT_FALSE(w->Check18->isEnabled());
    EXPECT_FALSE(w->mnuGet_MNG->isEnabled());
    EXPECT_FALSE(w->mnuDownload->isEnabled());

    // Start-up pages and the boxes that belong to them.
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(value(w->Check7), 1);
    EXPECT_EQ(value(w->Check8), 0);
    EXPECT_EQ(value(w->Check11), 0);
    EXPECT_EQ(w->SSTab2->currentIndex(), 0);
    EXPECT_TRUE(w->Option5(0)->isChecked());

    // Later steps: Check16 without a stored value, Check6 with Option7, the interval, the period.
    EXPECT_EQ(value(w->Check16), 1);
    EXPECT_EQ(fore(w->Check16), QColor(0, 0, 0));
    EXPECT_EQ(value(w->Check6), 1);
    EXPECT_TRUE(w->Option7(1)->isChecked());
    EXPECT_EQ(w->Combo1->currentText(), "2");
    // The end date comes from the clock fixed in SetUp: 2024-03-05 appears here as 20240305, in
    // the year box as 2024 and again in the window caption. Changing the fixture's date means
    // changing all of them.
    EXPECT_EQ(w->cmdDate->toolTip(), u("Start Date : 19600101 ，End Date : 20240305"));
    EXPECT_EQ(w->txtYYYY->text(), "2024");
    EXPECT_EQ(w->txtQSL_Q->text(), "J");
    EXPECT_EQ(w->txtQSL_S->text(), "*");
    EXPECT_TRUE(w->Frame12->isEnabled());
    EXPECT_EQ(w->load_time, "2024/03/05 10:20:30");
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(st.main.main_loaded_flag, 1);
    EXPECT_EQ(st.main.disp_return_flag, 1);
    EXPECT_EQ(st.settings.mng_search_url, kCallLookupService);

    // The caption with the reference period.
    EXPECT_EQ(w->windowTitle(), u("  Wavecart  5.44    参照抽出期間 1960 年 01 月 01 日　～  2024 年 03 月 05 日  "));

    // The working copy holds what the load read.
    EXPECT_TRUE(fs::exists(dir.path() / "Wavecart.ini"));
}

TEST_F(MainWindow, ResultGridHasSevenRowsOfZeroCounts) {
    // A count left over from before the load. The zero in the grid and the zero in the counter at
    // the end show that the load resets the state itself and does not merely draw zeros.
    st.counters.shori_kazu = 12;
    auto* w = forms.get<Wavecart>();
    QTableWidget* g = find<QTableWidget>(w, "MSFlexGrid1");
    ASSERT_EQ(g->rowCount(), 7);
    ASSERT_EQ(g->columnCount(), 3);
    const char* labels[7] = {" 今回の処理数は", " 複数の局の数は", " 単数の局の数は", " 複 ・単の合計数",
                             " No QSL 局の数", " 転送先 Ｍ の数", " Name 取得の数"};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(g->item(r, 0)->text(), u(labels[r])) << r;
        EXPECT_EQ(g->item(r, 1)->text(), "0") << r;
        EXPECT_EQ(g->item(r, 1)->foreground().color(), QColor(0, 0, 255)) << r;
        EXPECT_EQ(g->item(r, 2)->text(), u("件")) << r;
        EXPECT_EQ(g->rowHeight(r), 33) << r;
    }
    EXPECT_EQ(g->columnWidth(0), 126);
    EXPECT_EQ(g->columnWidth(1), 53);
    EXPECT_EQ(g->columnWidth(2), 26);
    EXPECT_EQ(st.counters.shori_kazu, 0);
}

TEST_F(MainWindow, Check16FollowsItsOwnStoredValue) {
    struct Case {
        const char* stored;
        int value;
        QColor caption;
    };
    // An empty value and "1" both tick the box, and the caption colour tells them apart: black for
    // the default, blue for a stored "1". A stored "0" is unticked and black.
    const Case cases[] = {{"", 1, QColor(0, 0, 0)}, {"1", 1, QColor(0, 0, 255)}, {"0", 0, QColor(0, 0, 0)}};
    for (const auto& c : cases) {
        edit_saved_set([&](Settings& s) { s.Check16 = c.stored; });
        // A new state and new Forms for each case make every load a first one that reads the file
        // just edited.
        AppState s(ui);
        start(s);
        Forms f(s);
        auto* w = f.get<Wavecart>();
        EXPECT_EQ(value(w->Check16), c.value) << c.stored;
        EXPECT_EQ(fore(w->Check16), c.caption) << c.stored;
    }
}

// The input time zone: "0" is UTC; every other stored text, the empty value of a missing
// key too, restores "J ST" and is stored as "1" (the load's settings writes carry it).
TEST_F(MainWindow, StoredInputTimeZoneOtherThanZeroRestoresJst) {
    struct Case {
        const char* stored;  // nullptr: the key is missing
        int member;
    };
    // Only the exact text "0" selects member 0. "00" has the same numeric value but selects member
    // 1, so the comparison is on text.
    const Case cases[] = {{"0", 0}, {"1", 1}, {"", 1}, {nullptr, 1}, {"2", 1}, {"00", 1}, {"J", 1}, {"-1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // For the missing key the value is first written as empty, so that the line exists in a
        // known form and can be cut out below.
        edit_saved_set([&](Settings& s) { s.Option2 = c.stored ? c.stored : ""; });
        if (!c.stored) {
            const fs::path file = dir.path() / "Wavecart_new.ini";
            std::string text = test::read_file(file);
            // The search begins with the line break so that the key is matched at the start of a
            // line and not inside a longer name.
            const size_t at = text.find("\r\nOption2=");
            ASSERT_NE(at, std::string::npos);
            // The cut runs from the line break before the key up to the one after it, which is
            // kept. In "A=1\r\nOption2=\r\nB=0" at is 3 and the next break is at 13, so 10
            // characters go and "A=1\r\nB=0" remains. Without the + 2 the search would find the
            // same break again and erase nothing.
            text.erase(at, text.find("\r\n", at + 2) - at);
            write_file(file, text);
        }
        AppState s(ui);
        start(s);
        Forms f(s);
        auto* w = f.get<Wavecart>();
        const std::string expected = c.member == 0 ? "0" : "1";
        EXPECT_TRUE(w->Option2(c.member)->isChecked());
        EXPECT_EQ(fore(w->Option2(c.member)), QColor(0, 0, 255));
        // With two members, 1 - member is the other one: the chosen caption is blue and the other
        // black.
        EXPECT_EQ(fore(w->Option2(1 - c.member)), QColor(0, 0, 0));
        // The two Option05 members are enabled in turn: number 2 goes with member 1 of Option2,
        // number 1 with member 0.
        EXPECT_EQ(w->Option05(2)->isEnabled(), c.member == 1);
        EXPECT_EQ(w->Option05(1)->isEnabled(), c.member == 0);
        EXPECT_EQ(s.settings.Option2, expected);
        for (const char* file : {"Wavecart.ini", "Wavecart_new.ini"}) {
            // Each file is read into an empty state of its own, so a matching value must have come
            // from that file. The file name picks the reader, as the working copy and the saved
            // set have separate ones.
            AppState back(ui);
            prepare(back);
            if (std::string(file) == "Wavecart.ini")
                ini::ini_read(back);
            else
                ini::ini_read_new(back);
            EXPECT_EQ(back.settings.Option2, expected) << file;
        }
    }
}

TEST_F(MainWindow, NameMasterFrameCountsTheMasters) {
    struct Case {
        std::vector<std::string> files;
        std::string caption_tail;  // after the folder; empty: the design caption
    };
    // The number shown is one less than the count of masters found, not the highest suffix. Four
    // files give 3, with the upper-case name counted too; name_mas2 and name_mas5 are two files
    // and give 1. A single file has a wording of its own.
    const Case cases[] = {
        {{"name_mas.txt"}, "name_mas ．txt のみ"},
        {{"name_mas.txt", "name_mas1.txt", "name_mas2.txt", "NAME_MAS3.TXT"}, "name_mas 3 ．txt　まであり"},
        {{"name_mas2.txt", "name_mas5.txt"}, "name_mas 1 ．txt　まであり"},
        {{}, ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets a new folder, names0, names1 and so on, so files of an earlier case
        // cannot add to the count.
        const fs::path names = dir.path() / ("names" + std::to_string(n++));
        fs::create_directories(names);
        for (const auto& f : c.files) write_file(names / f, "header\r\n");
        const std::string folder = names.string() + "/";
        // The settings hold text in code page 932, so the folder is converted before it is stored,
        // while the expected caption below is built from the original text.
        edit_cfg([&](Settings& s) { s.name_mas_dir = utf8_to_cp932(folder); });
        AppState s(ui);
        start(s);
        Forms f(s);
        auto* w = f.get<Wavecart>();
        const QString expected = c.caption_tail.empty() ? u("name_mas．txt") : qs(folder + c.caption_tail);
        EXPECT_EQ(w->Frame10->title(), expected) << c.files.size();
    }
}

TEST_F(MainWindow, FirstLoadReadsTheSavedSetAndALaterLoadTheWorkingCopy) {
    // A working copy that differs from the saved set: the first load must not read it.
    {
        AppState s(ui);
        prepare(s);
        // This state has read no file, so it needs the defaults before it is written; the two
        // values below are then the deliberate differences.
        ini::set_setting_defaults(s);
        s.settings.Check10 = "1";
        s.settings.Option02 = "3";
        ini::ini_write(s);
    }
    auto* w = forms.get<Wavecart>();
    EXPECT_EQ(value(w->Check10), 0);
    EXPECT_EQ(w->Option02.selected(), 0);
    EXPECT_EQ(value(w->Check9), 0);

    // Changes of the run come back at a later load: the load's first settings write (the
    // year box's change) carries them into the working copy that it then reads.
    st.settings.Check10 = "1";
    st.settings.Option02 = "3";
    // Check9 is kept in the run's state (st.main) and not in the settings, so its return below
    // shows that this state also survives the reload.
    st.main.Check9 = "1";
    ASSERT_TRUE(w->unload());
    // Finishes off the unloaded window, so w must not be used from here on. The next get() then
    // builds a new window on the same st.
    Forms::destroy_unloaded();
    EXPECT_FALSE(forms.is_loaded<Wavecart>());

    auto* again = forms.get<Wavecart>();
    EXPECT_EQ(value(again->Check10), 1);
    EXPECT_EQ(again->Option02.selected(), 3);
    EXPECT_EQ(value(again->Check9), 1);
}

TEST_F(MainWindow, ControlsAreFoundByTheirNames) {
    // find() reports a missing control by itself, so its result is ignored and one run lists every
    // missing name.
    auto* w = forms.get<Wavecart>();
    for (const char* name : {"lblShori", "lblIn_name", "Label37", "Label39", "lblCon_No", "lblMsg1", "lblMsg2",
                             "lblDX1", "lblDX2", "lblLen", "lblH_r", "lblMas_dat", "lblMas_dat_zlo", "Label3",
                             "Label4", "Label9", "Label10", "Label13", "Label26", "Label27", "Label28", "Label29",
                             "Label30", "Label31", "Label32", "Label33", "Label34", "Label35", "Label41", "Label45",
                             "lblRmks1(0)", "lblRmks1(11)", "lblRmks2(11)"})
        find<QLabel>(w, name);
    for (const char* name : {"Frame01", "Frame04", "Frame08", "Frame09", "Frame1", "Frame2", "Frame10", "Frame11",
                             "Frame12", "Frame13", "Frame14", "Frame15", "Frame16", "Frame21"})
        find<QGroupBox>(w, name);
    for (const char* name : {"cmdStart", "cmdStop", "cmdCount", "cmdNG", "cmdSetMas_mas", "cmdSetMas_dat",
                             "cmdDisp_mas_dat", "cmdAll_Sort", "cmdAll_Redo", "cmdRireki", "cmdKetasu", "cmdCl_rmk1",
                             "cmdCl_rmk2", "cmdDelProv", "cmdDisp", "cmdDel", "cmdZone_moji_save", "cmdNow",
                             "cmdDate", "cmdCheck_bak_qso_mas", "cmdDisp_Henkan_Result", "Command1(13)"})
        find<QPushButton>(w, name);
    for (const char* name : {"Option01(0)", "Option04(3)", "Option05(3)", "Option02(4)", "Option1(0)", "Option2(1)",
                             "Option3(1)", "Option4(4)", "Option5(3)", "Option6(3)", "Option7(1)", "Option08(1)",
                             "Option10(2)"})
        find<QRadioButton>(w, name);
    for (const char* name : {"txtQSL_Q", "txtQSL_S", "txtYYYY", "txtNo_qsl_cty", "txtZone_moji", "txtProv_moji",
                             "txtRmks1", "txtRmks2", "txtOp_name", "Text1", "Text2"})
        find<QLineEdit>(w, name);
    for (const char* name : {"mnuFile", "mnuDisp", "mnuOpen_MDB", "mnu_rtcl_new4"}) find<QMenu>(w, name);
    // Toolbar buttons are fetched by key, and their object name is the key wrapped as
    // Toolbar1(key). An unknown key throws AppFault, as the last check shows, and does not give
    // back a null pointer.
    for (const char* key : {"開く", "開 z", "ini 作成", "変換", "入力ﾌｧｲﾙ", "z2a作成", "z2a表示", "contest_n",
                            "hamlog_n", "＊．ｄｕｐ", "終了"})
        EXPECT_EQ(w->Toolbar1_Buttons(u(key))->objectName(), "Toolbar1(" + u(key) + ")");
    find<QTabWidget>(w, "SSTab1");
    find<QTabWidget>(w, "SSTab2");
    find<QToolBar>(w, "Toolbar1");
    find<QProgressBar>(w, "ProgressBar1");
    find<QComboBox>(w, "Combo1");
    find<QTimer>(w, "Timer1");
    EXPECT_EQ(w->SSTab1->tabText(2), u("結 果"));
    EXPECT_EQ(w->SSTab2->tabText(2), u("memo単複"));
    EXPECT_THROW(w->Toolbar1_Buttons("none"), AppFault);
}

// --- the Convert gate and the display commands ---

struct GateCase {
    // The table below fills this struct by position, so a field added or moved here shifts the
    // values of every case.
    const char* what;
    bool input;      // an input log chosen
    bool con_n, ham_n, dup;  // output files present
    // Stored as the Check5 setting; 1 asks for provinces, which closes Convert unless a master is
    // present.
    int check5;
    bool master;       // a province master chosen and present
    // A value of 1 closes Convert even though the chosen master file exists.
    int ng;            // mas_dat_ng_flag
    bool warning;      // the state-name item and provinces both asked for
    bool convert;      // Convert enabled afterwards
};

class GateTable : public MainWindow, public testing::WithParamInterface<GateCase> {};

TEST_P(GateTable, ConvertAndDisplayCommandsFollowTheInputAndOutputs) {
    const GateCase& c = GetParam();
    const fs::path logs = dir.path() / "logs";
    fs::create_directories(logs);
    if (c.input) {
        write_file(logs / "JA1TEST.ALL", "zLog\r\n");
        st.input.in_name = logs / "JA1TEST.ALL";
        st.input.in_name_save = st.input.in_name;
        st.input.f_type = "all";
        st.input.out_dir = logs / "";
        st.input.out_name_con_n = logs / "JA1TEST_cn.csv";
        st.input.out_name_ham_n = logs / "JA1TEST_hn.csv";
        if (c.con_n) write_file(st.input.out_name_con_n, "x\r\n");
        if (c.ham_n) write_file(st.input.out_name_ham_n, "x\r\n");
        if (c.dup) write_file(logs / "JA1TEST.dup", "x\r\n");
    } else {
        // Stands for the state with no input: the name holds a prompt and no file, and the gate
        // has to treat it as nothing chosen.
        st.input.in_name = "入力ファイルを指定して下さい";
    }
    if (c.master) {
        write_file(dir.path() / "Prov" / "EA_prov.mas", "x\r\n");
        st.prov.mas_dat_name = dir.path() / "Prov" / "EA_prov.mas";
    }
    st.prov.mas_dat_ng_flag = c.ng;
    // Check5 goes through the saved set because the load restores the box from there. It must be
    // written before the window is created.
    edit_saved_set([&](Settings& s) { s.Check5 = std::to_string(c.check5); });

    auto* w = forms.get<Wavecart>();
    // The gate reads the warning from the status label. The text is put in after the load and
    // chk_go() is run again, so the load cannot have replaced it. With the same input and output,
    // Convert is open without this text and closed with it.
    if (c.warning) w->lblShori->setText(qs(std::string(kStateOrProvinceWarning)));
    w->chk_go();

    EXPECT_EQ(w->cmdStart->isEnabled(), c.convert) << c.what;
    EXPECT_EQ(w->Toolbar1_Buttons(u("変換"))->isEnabled(), c.convert) << c.what;

    // Display commands by the files that exist.
    EXPECT_EQ(w->mnuDisp_in->isEnabled(), c.input) << c.what;
    EXPECT_EQ(w->cmdDisp_in->isEnabled(), c.input) << c.what;
    EXPECT_EQ(w->Toolbar1_Buttons(u("入力ﾌｧｲﾙ"))->isEnabled(), c.input) << c.what;
    // Menu actions and push buttons have no common base class with isEnabled(), so they are
    // handled as QObject and read through the "enabled" property that both have.
    for (QObject* o : {static_cast<QObject*>(w->mnuDisp_con_n_new), static_cast<QObject*>(w->cmdDisp_con_n_new),
                       static_cast<QObject*>(w->Toolbar1_Buttons("contest_n"))})
        EXPECT_EQ(o->property("enabled").toBool(), c.input && c.con_n) << c.what << " " << u8(o->objectName());
    for (QObject* o : {static_cast<QObject*>(w->mnuDisp_ham_n_new), static_cast<QObject*>(w->cmdDisp_ham_n_new),
                       static_cast<QObject*>(w->Toolbar1_Buttons("hamlog_n"))})
        EXPECT_EQ(o->property("enabled").toBool(), c.input && c.ham_n) << c.what << " " << u8(o->objectName());
    EXPECT_EQ(w->mnuDisp_dup->isEnabled(), c.input && c.dup) << c.what;
    EXPECT_EQ(w->Toolbar1_Buttons(u("＊．ｄｕｐ"))->isEnabled(), c.input && c.dup) << c.what;
    EXPECT_EQ(w->mnuDisp_QSOBank->isEnabled(), c.input) << c.what;
    EXPECT_FALSE(w->mnuDisp_log2a->isEnabled()) << c.what;
}

// GoogleTest allows only letters, digits and underscores in a parameter name, so cases are named
// by index and the readable text appears in the failure messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, GateTable,
    testing::Values(
        GateCase{"no input", false, false, false, false, 0, false, 0, false, false},
        GateCase{"input, no outputs", true, false, false, false, 0, false, 0, false, true},
        GateCase{"input, all outputs", true, true, true, true, 0, false, 0, false, true},
        GateCase{"input, output 1 only", true, true, false, false, 0, false, 0, false, true},
        GateCase{"input, dup list only", true, false, false, true, 0, false, 0, false, true},
        GateCase{"provinces without master", true, false, false, false, 1, false, 0, false, false},
        GateCase{"provinces with master", true, true, true, false, 1, true, 0, false, true},
        GateCase{"master picked against the table", true, false, false, false, 1, true, 1, false, false},
        GateCase{"provinces, no input", false, false, false, false, 1, true, 0, false, false},
        GateCase{"state item and provinces", true, true, false, false, 0, false, 0, true, false},
        GateCase{"state item, provinces, master", true, false, false, false, 1, true, 0, true, false}),
    [](const testing::TestParamInfo<GateCase>& i) { return "case" + std::to_string(i.index); });

TEST_F(MainWindow, OpeningTheFileMenuSwitchesTheDisplayGroupOff) {
    auto* w = forms.get<Wavecart>();
    // Enables the group directly, though no input or output file exists, so that the switching off
    // below has something to act on.
    w->disp_enable_t();
    EXPECT_TRUE(w->mnuDisp_dup->isEnabled());
    EXPECT_TRUE(w->cmdDisp_ham_n_new->isEnabled());
    EXPECT_FALSE(w->mnuDisp_log2a->isEnabled());  // not touched by the enabling
    // Set by hand because disp_enable_t() leaves this item alone; otherwise its check in the loop
    // would pass without the menu having done anything.
    w->mnuDisp_log2a->setEnabled(true);
    // Emitting the signal runs the connected handler without opening a real menu.
    emit w->mnuFile->aboutToShow();
    for (QObject* o :
         {static_cast<QObject*>(w->mnuDisp_in), static_cast<QObject*>(w->cmdDisp_in),
          static_cast<QObject*>(w->mnuDisp_con_n_new), static_cast<QObject*>(w->mnuDisp_ham_n_new),
          static_cast<QObject*>(w->mnuDisp_dup), static_cast<QObject*>(w->cmdDisp_con_n_new),
          static_cast<QObject*>(w->cmdDisp_ham_n_new), static_cast<QObject*>(w->mnuDisp_log2a),
          static_cast<QObject*>(w->Toolbar1_Buttons(u("入力ﾌｧｲﾙ"))), static_cast<QObject*>(w->Toolbar1_Buttons("contest_n")),
          static_cast<QObject*>(w->Toolbar1_Buttons("hamlog_n")), static_cast<QObject*>(w->Toolbar1_Buttons(u("＊．ｄｕｐ")))})
        EXPECT_FALSE(o->property("enabled").toBool()) << u8(o->objectName());
    w->disp_enable_t();
    EXPECT_FALSE(w->mnuDisp_log2a->isEnabled());
}

TEST_F(MainWindow, TheStatusSeamWritesIntoTheWindowsStatusLine) {
    QtUi qt;
    AppState s(qt);
    start(s);
    Forms f(s);
    auto* w = f.get<Wavecart>();
    qt.status("変換中", 2);
    EXPECT_EQ(w->lblShori->text(), u("変換中"));
    EXPECT_EQ(fore(w->lblShori), QColor(0, 128, 0));
    // The range is set before the value because QProgressBar ignores a value outside its current
    // range.
    qt.progress_range(50);
    qt.progress(20);
    EXPECT_EQ(w->ProgressBar1->maximum(), 50);
    EXPECT_EQ(w->ProgressBar1->value(), 20);
    ASSERT_TRUE(w->unload());
    Forms::destroy_unloaded();
    qt.status("after", 0);  // the window is gone: nothing to write into, and no crash
}

// --- texts set while the program runs ---

// A failed look-up's long status, and any long text in a label the program writes while it
// runs, leave the window's width and least size as they were; the label keeps the whole
// text and stays inside the window.
// A changed text or a shown widget reaches the window's layout one level of widgets per
// round of events.
void settle() {
    // The number of rounds must cover the nesting depth of the widgets. With too few, a size would
    // be read before the change has reached the window and a widening would go unnoticed.
    for (int round = 0; round < 10; ++round) QApplication::processEvents();
}

TEST_F(MainWindow, ALongStatusNeverWidensTheWindow) {
    auto* w = forms.get<Wavecart>();
    w->show();
    settle();
    // Measured after the first layout has settled; these two values are the reference for all
    // later checks.
    const int width = w->width();
    const QSize least = w->minimumSize();
    auto unchanged = [&](QLabel* l) {
        settle();
        EXPECT_EQ(w->width(), width) << u8(l->objectName());
        EXPECT_EQ(w->minimumWidth(), least.width()) << u8(l->objectName());
        EXPECT_EQ(w->minimumHeight(), least.height()) << u8(l->objectName());
        // The label's right edge is converted to window coordinates, so a label that runs out of
        // the window fails even when the window's own size has not changed.
        EXPECT_LE(l->mapTo(w, QPoint(l->width(), 0)).x(), w->width()) << u8(l->objectName());
    };

    w->SSTab1->setCurrentIndex(1);
    // Precondition for the click below: with no address set, the look-up ends at once with the
    // failure text.
    ASSERT_TRUE(st.settings.qsl_route_url.empty());
    w->Text2->setText("JA1ABC");
    w->cmdSubmit->click();
    EXPECT_EQ(w->Label45->text(), u("取 得 失 敗 : 検索先のアドレスが設定されていません"));
    unchanged(w->Label45);

    // Adds 12 times 5 full-width characters, 60 in all, to the real failure text.
    const QString long_text = u("取 得 失 敗 : 検索先のアドレスが設定されていません") + QString(u("　長い説明")).repeated(12);
    for (const char* name : {"lblShori", "lblCon_No", "Label37", "Label39", "lblH_r", "Label3", "Label29", "Label28",
                             "Label30", "Label31", "Label32", "Label33", "Label34", "Label35", "Label45", "Label10",
                             "lblLen", "lblDX1", "lblDX2", "lblMsg1", "lblMsg2"}) {
        auto* l = find<QLabel>(w, name);
        ASSERT_NE(l, nullptr);
        // The label's tab pages come forward, so its place is laid out.
        for (QWidget* c = l; c->parentWidget(); c = c->parentWidget())
            if (auto* pages = qobject_cast<QStackedWidget*>(c->parentWidget())) pages->setCurrentWidget(c);
        l->setText(long_text);
        EXPECT_EQ(l->text(), long_text);
        unchanged(l);
        // Emptied again so that the next label is measured alone.
        l->clear();
    }
    // The least size has not risen either: the window still takes its first width.
    w->resize(width, w->height());
    settle();
    EXPECT_EQ(w->width(), width);
    EXPECT_EQ(w->minimumWidth(), least.width());
}

// Choosing an option of the option pages shows or hides the boxes and buttons that go with
// it ("任意" shows the free prefix box); the window keeps its width and least size whatever
// is chosen, and in every order.
TEST_F(MainWindow, NoOptionChoiceWidensTheWindow) {
    auto* w = forms.get<Wavecart>();
    w->show();
    settle();
    const int width = w->width();
    const QSize least = w->minimumSize();
    for (const char* page : {"Sort/Zone", "Province"}) {
        // The page is found by its tab text, so the test does not depend on the tab order; -1
        // remains if no tab matches and stops the test.
        int index = -1;
        for (int i = 0; i < w->SSTab2->count(); ++i)
            if (w->SSTab2->tabText(i) == u(page)) index = i;
        ASSERT_GE(index, 0) << page;
        w->SSTab2->setCurrentIndex(index);
        settle();
        const auto buttons = w->SSTab2->widget(index)->findChildren<QRadioButton*>();
        ASSERT_FALSE(buttons.isEmpty()) << page;
        // The second pass clicks the first button while the last one is still chosen, a change
        // that a single pass would never make.
        for (int pass = 0; pass < 2; ++pass) {
            for (QRadioButton* b : buttons) {
                b->click();
                settle();
                EXPECT_EQ(w->width(), width) << page << " " << u8(b->text());
                EXPECT_EQ(w->minimumWidth(), least.width()) << page << " " << u8(b->text());
            }
        }
    }
    // Any message box raised by a click was recorded by the scripted ui and counts as a failure
    // here.
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
}

}  // namespace
}  // namespace wavecart

