// Convert through the real main window (offscreen): each log type opened with its menu,
// Convert pressed, and the outputs, the result grid, the status line and the display
// commands compared; the commands locked while the run goes and given back after it.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/pipeline/convert.h"
#include "core/run/app_state.h"
#include "core/settings/ini.h"
#include "tests/core/mdb/lg8_writer.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/convert_folder.h"
#include "tests/support/files.h"
#include "tests/support/refused_writes.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/scripted_ui.h"
#include "ui/dialogs/frm_rtcl_v4.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

namespace wavecart {
namespace {

using test::ConvertFolder;

QString u(const char* s) { return QString::fromUtf8(s); }

class ConvertWindow : public testing::Test {
protected:
    void SetUp() override {
        set_now(DateTime{2024, 3, 10, 8, 30, 15});
        folder.lay(st);
        st.settings.Option04 = "1";  // stations worked before get no card
        st.settings.YYYY = "2024";
        ini::ini_write_new(st);
    }
    void TearDown() override { set_now(std::nullopt); }

    Wavecart& window() { return *forms.get<Wavecart>(); }
    // `log` names a file of tests/fixtures/convert, or "<topic>/<name>" of another topic.
    void open(QAction* menu, const std::string& log) {
        fs::path path;
        if (const size_t slash = log.find('/'); slash != std::string::npos) {
            path = folder.logs() / log.substr(slash + 1);
            fs::copy_file(test::fixture(log), path, fs::copy_options::overwrite_existing);
        } else {
            path = folder.log(log);
        }
        ui.choose_files({path_text(path)});
        menu->trigger();
    }
    std::string grid(int row) { return u8(window().MSFlexGrid1->item(row, 1)->text()); }

    test::ScriptedUi ui;
    AppState st{ui};
    ConvertFolder folder;
    Forms forms{st};
};

// The six contacts as a zLog binary log (written from field values).
void write_zlo(const fs::path& path) {
    struct Row {
        unsigned mm;
        const char* call;
        const char* rcvd;
        int band;  // 4: 14 MHz, 2: 7 MHz
    };
    const Row rows[] = {{5, "JA1ABC", "25M", 4},  {10, "DL1ABC", "14", 4}, {15, "JA2WKB", "09M", 4},
                        {20, "JA3POR/1", "10M", 2}, {25, "JA4MM/MM", "40M", 2}, {30, "JA1ABC", "25M", 2}};
    std::vector<test::ZloQsoFields> qsos;
    for (const Row& r : rows) {
        test::ZloQsoFields q;
        q.when = test::ole_date(2024, 3, 9, 9, r.mm);
        q.call = r.call;
        q.sent = "13M";
        q.rcvd = r.rcvd;
        q.band = r.band;
        qsos.push_back(q);
    }
    test::write_file(path, test::zlo_file(test::zlo_header("TEST CONTEST"), qsos));
}

struct FormatRow {
    const char* what;
    QAction* Wavecart::*menu;
    const char* log;
    const char* hn;  // output file 2 as written by hand
    const char* cn;  // output file 1
    std::array<const char*, 7> counts = {"6", "2", "4", "6", "1", "1", "0"};  // the result grid
};

TEST_F(ConvertWindow, EveryInputTypeThroughItsMenuAndConvert) {
    const FormatRow rows[] = {
        {"zLog ALL", &Wavecart::mnuOpen, "cq6.all", "convert/cq6_hn.csv", "convert/cq6_cn.csv"},
        {"zLog TXT", &Wavecart::mnuOpen, "cq6.txt", "convert/cq6_hn.csv", "convert/cq6_cn.csv"},
        {"Cabrillo", &Wavecart::mnuOpen_Cabrillo, "cq6.cbr", "convert/cq6_hn.csv", "convert/cq6_cn.csv"},
        {"ADIF", &Wavecart::mnuOpen_ADIF, "cq6.adi", "convert/cq6_hn.csv", "convert/cq6_cn.csv"},
        {"RTCL text log from 3.00", &Wavecart::mnuOpen_rtcl_log_set_new, "cq6_rtcl.log", "convert/cq6_hn.csv",
         "convert/cq6_cn.csv"},
        // The database's DXLOG table: W1AW and JA1ABC (the row marked Dupe is left out).
        {"contest-logger database", &Wavecart::mnuMDB_dxlog, "mdb/contest-logger-small.mdb",
         "convert/mdb_dxlog_hn.csv", "convert/mdb_dxlog_cn.csv", {"2", "0", "2", "2", "0", "0", "0"}},
    };
    Wavecart& w = window();
    for (const FormatRow& r : rows) {
        SCOPED_TRACE(r.what);
        open(w.*r.menu, r.log);
        ASSERT_TRUE(w.cmdStart->isEnabled());
        w.cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
        EXPECT_EQ(test::read_file(st.input.out_name_ham_n), test::read_file(test::fixture(r.hn)));
        EXPECT_EQ(test::read_file(st.input.out_name_con_n), test::read_file(test::fixture(r.cn)));
        for (int row = 0; row < 7; ++row) EXPECT_EQ(grid(row), r.counts[row]) << row;
        EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
        EXPECT_EQ(w.SSTab1->currentIndex(), 2);
        for (QAction* a : {w.mnuDisp_con_n_new, w.mnuDisp_ham_n_new, w.mnuDisp_in})
            EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
        EXPECT_TRUE(w.cmdDisp_con_n_new->isEnabled());
        EXPECT_TRUE(w.cmdDisp_ham_n_new->isEnabled());
        // Convert and the commands it locked are back.
        EXPECT_TRUE(w.cmdStart->isEnabled());
        EXPECT_TRUE(w.Toolbar1_Buttons(u("変換"))->isEnabled());
        EXPECT_TRUE(w.mnuFile->menuAction()->isEnabled());
        EXPECT_TRUE(w.SSTab2->isEnabled());
    }
}

// The zLog copy of the input in the other layout, which Convert writes beside the input when
// its menu mark asks for it (for a Cabrillo input always), is offered in the display menu as
// soon as the run has written it.
TEST_F(ConvertWindow, TheOtherZlogFormIsOfferedAsSoonAsConvertWroteIt) {
    struct Row {
        const char* what;
        QAction* Wavecart::*open_menu;
        const char* log;
        QAction* Wavecart::*make;  // the menu that asks for the file; nullptr: always written
        const char* written;
        QAction* Wavecart::*shown_by;
    };
    const Row rows[] = {
        {"ALL to TXT", &Wavecart::mnuOpen, "cq6.all", &Wavecart::mnuMake_a2t, "cq6_za2t.txt", &Wavecart::mnuDisp_za2t},
        {"TXT to ALL", &Wavecart::mnuOpen, "cq6.txt", &Wavecart::mnuMake_t2a, "cq6_zt2a.all", &Wavecart::mnuDisp_zt2a},
        {"Cabrillo to TXT", &Wavecart::mnuOpen_Cabrillo, "cq6.cbr", nullptr, "cq6_cbr2zlogt.txt",
         &Wavecart::mnuDisp_za2t},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        forms.unload_all();
        Forms::destroy_unloaded();
        Wavecart& w = window();
        const fs::path written = folder.logs() / r.written;
        open(w.*r.open_menu, r.log);
        QAction* shown_by = w.*r.shown_by;
        ASSERT_FALSE(shown_by->isEnabled());
        if (r.make) {
            // Not asked for: nothing written, nothing offered.
            ASSERT_FALSE((w.*r.make)->isChecked());
            w.cmdStart->click();
            EXPECT_FALSE(fs::exists(written));
            EXPECT_FALSE(shown_by->isEnabled());
            (w.*r.make)->trigger();
            ASSERT_TRUE((w.*r.make)->isChecked());
        }
        w.cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
        EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
        EXPECT_TRUE(fs::exists(written));
        EXPECT_TRUE(shown_by->isEnabled());
        EXPECT_TRUE(w.mnuDisp->menuAction()->isEnabled());
        if (r.make) (w.*r.make)->trigger();  // the next row starts without the file asked for
    }
}

// The Ui seam that looks at the window while the conversion reports its progress.
class WatchingUi : public test::ScriptedUi {
public:
    void progress(long value) override {
        ScriptedUi::progress(value);
        if (w && !seen) {
            seen = true;
            locked = !w->cmdStart->isEnabled() && !w->mnuFile->menuAction()->isEnabled() && !w->SSTab2->isEnabled() &&
                     !w->Command1(0)->isEnabled() && !w->txtRmks1->isEnabled() && !w->mnuConfig->isEnabled() &&
                     !w->Toolbar1_Buttons(u("変換"))->isEnabled();
            file_menu_off = !w->mnuFile->menuAction()->isEnabled();
        }
    }
    Wavecart* w = nullptr;
    bool seen = false;
    bool locked = false;
    bool file_menu_off = false;
};

// The main window on a laid program folder, with a Ui of the test's own that looks at it.
template <class WatchUi>
struct WindowWatched {
    WindowWatched() {
        set_now(DateTime{2024, 3, 10, 8, 30, 15});
        folder.lay(st);
        ui.w = forms.get<Wavecart>();
    }
    ~WindowWatched() { set_now(std::nullopt); }
    WatchUi ui;
    AppState st{ui};
    ConvertFolder folder;
    Forms forms{st};
};

TEST(ConvertWindowLock, InputOptionsAndLayoutCommandsAreOffWhileTheRunGoes) {
    WindowWatched<WatchingUi> run;
    auto& [ui, st, folder, forms] = run;
    Wavecart& w = *ui.w;
    ui.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();
    w.Toolbar1_ButtonClick(u("変換"));
    EXPECT_TRUE(ui.seen);
    EXPECT_TRUE(ui.file_menu_off);
    EXPECT_TRUE(!ui.seen || ui.locked);
    EXPECT_TRUE(w.cmdStart->isEnabled());
    EXPECT_TRUE(w.mnuFile->menuAction()->isEnabled());
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
}

// A second Convert: the earlier results' viewers and grid editors, the viewers of the zLog
// copies among them (the ALL log's TXT copy the run writes, and the other copies beside it) and
// of the manager look-up file, open from nothing while the run replaces their files, and open
// again after it.
TEST(ConvertWindowLock, TheEarlierResultsOpenFromNothingWhileTheRunReplacesThem) {
    struct EditorsWatched : public test::ScriptedUi {
        void progress(long value) override {
            ScriptedUi::progress(value);
            if (!w || seen) return;
            seen = true;
            for (QObject* o : {static_cast<QObject*>(w->cmdDisp_ham_n_new), static_cast<QObject*>(w->cmdDisp_con_n_new),
                               static_cast<QObject*>(w->mnuDisp_ham_n_new), static_cast<QObject*>(w->mnuDisp_dup),
                               static_cast<QObject*>(w->Toolbar1_Buttons(u("hamlog_n"))),
                               static_cast<QObject*>(w->mnuDisp_za2t), static_cast<QObject*>(w->mnuDisp_zt2a),
                               static_cast<QObject*>(w->mnuDisp_log2a), static_cast<QObject*>(w->mnuDisp_Get_Mng_result),
                               static_cast<QObject*>(w->cmdDisp_Get_Mng_result)})
                if (o->property("enabled").toBool()) open.push_back(o->objectName().toStdString());
        }
        Wavecart* w = nullptr;
        bool seen = false;
        std::vector<std::string> open;
    };
    WindowWatched<EditorsWatched> run;
    auto& [ui, st, folder, forms] = run;
    Wavecart& w = *ui.w;
    for (const char* copy : {"cq6_zt2a.all", "cq6_log2a.all"}) test::write_file(folder.logs() / copy, "copy\r\n");
    // An earlier look-up's result file of this log, its first line naming the log.
    test::write_file(folder.logs() / "cq6.mng_rslt", path_text(folder.log("cq6.all")) + "\r\nearlier look-up\r\n");
    ui.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();
    w.mnuMake_a2t->trigger();
    ASSERT_TRUE(w.mnuMake_a2t->isChecked());
    w.cmdStart->click();
    ASSERT_TRUE(w.cmdDisp_ham_n_new->isEnabled());
    for (QAction* copy : {w.mnuDisp_za2t, w.mnuDisp_zt2a, w.mnuDisp_log2a, w.mnuDisp_Get_Mng_result})
        ASSERT_TRUE(copy->isEnabled()) << copy->objectName().toStdString();
    ui.seen = false;
    w.cmdStart->click();
    EXPECT_TRUE(ui.seen);
    EXPECT_EQ(ui.open, std::vector<std::string>{});
    EXPECT_TRUE(w.cmdDisp_ham_n_new->isEnabled());
    EXPECT_TRUE(w.cmdDisp_con_n_new->isEnabled());
    for (QAction* copy : {w.mnuDisp_za2t, w.mnuDisp_zt2a, w.mnuDisp_log2a, w.mnuDisp_Get_Mng_result})
        EXPECT_TRUE(copy->isEnabled()) << copy->objectName().toStdString();
    EXPECT_TRUE(w.cmdDisp_Get_Mng_result->isEnabled());
}

// The zLog binary log carries the contest's name, which the layout's contest item puts in
// Remarks1; everything else is as in the other formats.
TEST_F(ConvertWindow, ZloLogThroughItsMenuAndConvert) {
    Wavecart& w = window();
    write_zlo(folder.logs() / "cq6.zlo");
    ui.choose_files({path_text(folder.logs() / "cq6.zlo")});
    w.mnuOpen_z->trigger();
    ASSERT_TRUE(w.cmdStart->isEnabled());
    w.cmdStart->click();
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    EXPECT_EQ(test::read_file(st.input.out_name_ham_n), test::read_file(test::fixture("convert/cq6_zlo_hn.csv")));
    EXPECT_EQ(test::read_file(st.input.out_name_con_n), test::read_file(test::fixture("convert/cq6_zlo_cn.csv")));
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
}

// A CTESTWIN log goes through the installed converter; its ALL file is what Convert reads
// and names the outputs after.
TEST_F(ConvertWindow, CtestwinLogThroughTheConverterAndConvert) {
    Wavecart& w = window();
    fs::copy_file(test::build_dir() / "tools" / "ctestwin2zlog" / "ctestwin2zlog", folder.prog() / "ctestwin2zlog");
    const int64_t t0 = 1709975100;  // 2024-03-09 09:05 UTC
    const std::vector<test::Lg8Row> rows = {
        {"JA1ABC", "599 13M", "599 25M", 0, 4, t0, "", ""},          {"DL1ABC", "599 13M", "599 14", 0, 4, t0 + 300, "", ""},
        {"JA2WKB", "599 13M", "599 09M", 0, 4, t0 + 600, "", ""},    {"JA3POR/1", "599 13M", "599 10M", 0, 2, t0 + 900, "", ""},
        {"JA4MM/MM", "599 13M", "599 40M", 0, 2, t0 + 1200, "", ""}, {"JA1ABC", "599 13M", "599 25M", 0, 2, t0 + 1500, "", ""},
    };
    test::write_file(folder.logs() / "cq6.lg8", test::lg8(rows));
    ui.choose_files({path_text(folder.logs() / "cq6.lg8")});
    w.mnuOpen_Ctestwin->trigger();
    ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
    ASSERT_TRUE(w.cmdStart->isEnabled());
    w.cmdStart->click();
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    EXPECT_EQ(st.input.out_name_ham_n, folder.logs() / "cq6_ctestwin2zlog_hn.csv");
    EXPECT_EQ(test::read_file(st.input.out_name_ham_n), test::read_file(test::fixture("convert/cq6_hn.csv")));
    EXPECT_EQ(test::read_file(st.input.out_name_con_n), test::read_file(test::fixture("convert/cq6_cn.csv")));
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
}

// An RTCL version 4 log (written from field values) goes through its zLog ALL work file;
// Convert also leaves "_log2a.all" beside the log and offers its display.
TEST_F(ConvertWindow, RtclVersion4LogThroughItsMenuAndConvert) {
    Wavecart& w = window();
    struct Row {
        unsigned mm;
        const char* call;
        const char* rcvd;
        const char* band;
    };
    const Row rows[] = {{5, "JA1ABC", "25M", "14"},  {10, "DL1ABC", "14", "14"}, {15, "JA2WKB", "09M", "14"},
                        {20, "JA3POR/1", "10M", "7"}, {25, "JA4MM/MM", "40M", "7"}, {30, "JA1ABC", "25M", "7"}};
    std::vector<test::RtclV4Fields> recs;
    for (const Row& r : rows) {
        test::RtclV4Fields f;
        f.band = r.band;
        f.mode = "CW";
        f.when = test::ole_date(2024, 3, 9, 9, r.mm);
        f.call = r.call;
        f.rst_sent = "599";
        f.sent = "13M";
        f.rst_rcvd = "599";
        f.rcvd = r.rcvd;
        recs.push_back(f);
    }
    test::write_rtcl_v4_log(folder.logs() / "cq6_v4.log", recs, false);
    ui.choose_files({path_text(folder.logs() / "cq6_v4.log")});
    w.mnuOpen_rtcl_log_set_new4->trigger();
    ASSERT_TRUE(w.cmdStart->isEnabled());
    w.cmdStart->click();
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    EXPECT_EQ(test::read_file(st.input.out_name_ham_n), test::read_file(test::fixture("convert/cq6_hn.csv")));
    EXPECT_EQ(test::read_file(st.input.out_name_con_n), test::read_file(test::fixture("convert/cq6_cn.csv")));
    EXPECT_TRUE(fs::exists(folder.logs() / "cq6_v4_log2a.all"));
    EXPECT_TRUE(w.mnuDisp_log2a->isEnabled());
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));

    // The ALL copy is kept with the outputs: a Convert that cannot put output file 2 in place
    // leaves the earlier copy too.
    test::write_file(folder.logs() / "cq6_v4_log2a.all", "earlier copy\r\n");
    {
        const test::RefusedWrites refused("cq6_v4_hn.csv", WriteStep::Rename, EIO);
        ui.answer(vbOK);
        w.cmdStart->click();
    }
    EXPECT_EQ(ui.boxes.size(), 1u);
    EXPECT_EQ(test::read_file(folder.logs() / "cq6_v4_log2a.all"), "earlier copy\r\n");
}

// A log deleted after its opening is told by Convert as gone, whichever reader meets it:
// one box naming the log, with 「ファイルが見つかりません」 as the reason.
TEST_F(ConvertWindow, ALogDeletedBeforeConvertIsToldAsGone) {
    const struct {
        const char* what;
        QAction* Wavecart::*menu;
        std::function<fs::path()> lay;  // writes the log, gives its path
    } rows[] = {
        {"zLog ALL", &Wavecart::mnuOpen, [&] { return folder.log("cq6.all"); }},
        {"zLog TXT", &Wavecart::mnuOpen, [&] { return folder.log("cq6.txt"); }},
        {"Cabrillo", &Wavecart::mnuOpen_Cabrillo, [&] { return folder.log("cq6.cbr"); }},
        {"ADIF", &Wavecart::mnuOpen_ADIF, [&] { return folder.log("cq6.adi"); }},
        {"RTCL text log from 3.00", &Wavecart::mnuOpen_rtcl_log_set_new, [&] { return folder.log("cq6_rtcl.log"); }},
        {"zLog binary", &Wavecart::mnuOpen_z,
         [&] {
             write_zlo(folder.logs() / "cq6.zlo");
             return folder.logs() / "cq6.zlo";
         }},
        {"RTCL version 4", &Wavecart::mnuOpen_rtcl_log_set_new4,
         [&] {
             test::RtclV4Fields f;
             f.band = "14";
             f.mode = "CW";
             f.when = test::ole_date(2024, 3, 9, 9, 5);
             f.call = "JA1ABC";
             f.rst_sent = "599";
             f.sent = "13M";
             f.rst_rcvd = "599";
             f.rcvd = "25M";
             test::write_rtcl_v4_log(folder.logs() / "cq6_v4.log", {f}, false);
             return folder.logs() / "cq6_v4.log";
         }},
    };
    Wavecart& w = window();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const fs::path log = r.lay();
        ui.choose_files({path_text(log)});
        (w.*r.menu)->trigger();
        ASSERT_TRUE(w.cmdStart->isEnabled());
        ASSERT_TRUE(ui.boxes.empty()) << ui.boxes[0].text;
        fs::remove(log);
        ui.answer(vbOK);
        w.cmdStart->click();
        ui.answers.clear();
        EXPECT_EQ(ui.boxes.size(), 1u);
        for (const auto& b : ui.boxes)
            EXPECT_EQ(b.text, "入力ファイルを読み込めません。\r\n\r\n" + path_text(log) + "\r\n\r\nファイルが見つかりません");
        ui.boxes.clear();
    }
}

// The question about long calls belongs to the log being converted: an RTCL version 4 log,
// which no opener scans, is converted without a question about the long call of the RTCL
// text log opened before it; that log itself is still asked about.
TEST_F(ConvertWindow, TheLongCallQuestionIsAskedOnlyForTheLogBeingConverted) {
    Wavecart& w = window();
    for (const std::string* cfg : {&st.settings.Rmks1_cfg, &st.settings.Rmks2_cfg})
        ASSERT_EQ(cfg->find("Calls"), std::string::npos) << *cfg;  // no Calls item placed
    const fs::path v4 = folder.logs() / "short_v4.log";
    test::write_rtcl_v4_log(v4, test::rtcl_v4_cw_contacts({"JA1ABC", "DL1ABC", "JA2WKB"}), false);

    // The RTCL 3.00 log holds W1AW/VE3ABCDEFG; then the version 4 log is opened and converted.
    open(w.mnuOpen_rtcl_log_set_new, "rtcl/new.log");
    ASSERT_EQ(st.input.f_type, "log");
    ui.choose_files({path_text(v4)});
    w.mnuOpen_rtcl_log_set_new4->trigger();
    ASSERT_EQ(st.input.f_type, "log_v4");
    w.cmdStart->click();
    for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
    ui.boxes.clear();
    EXPECT_EQ(w.lblShori->text(), u("　処理終了"));
    EXPECT_TRUE(fs::exists(folder.logs() / "short_v4_log2a.all"));

    // The RTCL 3.00 log converted: the question comes, and No stops the Convert.
    open(w.mnuOpen_rtcl_log_set_new, "rtcl/new.log");
    ui.answer(vbNo);
    w.cmdStart->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("「 Calls 」　：　長いコール（1 件）"), std::string::npos) << ui.boxes[0].text;
    EXPECT_EQ(ui.boxes[0].buttons, vbYesNo);
    EXPECT_NE(w.lblShori->text(), u("　処理終了"));
    EXPECT_FALSE(fs::exists(folder.logs() / "new_hn.csv"));
}

// Every opening starts the received-exchange counts afresh, also of a format no opener scans
// and of a file that is refused: nothing counted in the RTCL text log before stays.
TEST_F(ConvertWindow, EveryOpeningForgetsTheCountsOfTheLogBefore) {
    const fs::path v4 = folder.logs() / "any_v4.log";
    test::write_rtcl_v4_log(v4, test::rtcl_v4_cw_contacts({"JA1ABC"}), false);
    test::write_file(folder.logs() / "junk.txt", "no zLog log\r\n");
    struct Row {
        const char* what;
        QAction* Wavecart::*menu;
        std::string file;  // as open() takes it
    };
    const Row rows[] = {
        {"Cabrillo", &Wavecart::mnuOpen_Cabrillo, "cq6.cbr"},
        {"ADIF", &Wavecart::mnuOpen_ADIF, "cq6.adi"},
        {"RTCL version 4", &Wavecart::mnuOpen_rtcl_log_set_new4, ""},
        {"refused", &Wavecart::mnuOpen, ""},
    };
    Wavecart& w = window();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        open(w.mnuOpen_rtcl_log_set_new, "rtcl/new.log");
        ASSERT_EQ(st.rcvd.rcvd_long_call_count, 1);
        if (r.file.empty()) {
            ui.choose_files({path_text(r.menu == &Wavecart::mnuOpen ? folder.logs() / "junk.txt" : v4)});
            (w.*r.menu)->trigger();
        } else {
            open(w.*r.menu, r.file);
        }
        EXPECT_TRUE(ui.boxes.empty());
        EXPECT_EQ(st.rcvd.rcvd_long_call_count, 0);
        EXPECT_EQ(st.rcvd.rcvd_port_count, 0);
    }
}

// The log stays open across the converter window left without a log, and the main window's
// load shows it again: what its opening counted stays with it.
TEST_F(ConvertWindow, TheLongCallQuestionStaysWithTheLogAcrossTheConverterWindow) {
    open(window().mnuOpen_rtcl_log_set_new, "rtcl/new.log");
    // A province master chosen after the log: the load then shows the input again.
    st.prov.mas_dat_name = folder.logs() / "chosen.mas";
    window().mnu_rtcl_new4_->trigger();
    Forms::destroy_unloaded();
    frmRTCL_v4* c = forms.find<frmRTCL_v4>();
    ASSERT_NE(c, nullptr);
    c->mnuBack->trigger();
    Forms::destroy_unloaded();
    Wavecart& w = window();
    ASSERT_EQ(st.input.f_type, "log");
    ASSERT_EQ(w.lblIn_name->text(), qs(ShortenPath40(path_text(folder.logs() / "new.log"))));
    ui.answer(vbNo);
    w.cmdStart->click();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("「 Calls 」　：　長いコール（1 件）"), std::string::npos) << ui.boxes[0].text;
}

// The Qt seam, so the window's own status line and progress bar move; its boxes and file
// dialogs are answered by a scripted Ui.
class WindowStatusUi : public QtUi {
public:
    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override {
        return script.msgbox(text, buttons, icon, title);
    }
    int open_file_dialog(OpenDialogInfo& info) override { return script.open_file_dialog(info); }
    void do_events() override {}
    void status(const std::string& caption, int colour) override {
        QtUi::status(caption, colour);
        if (!caption.empty()) ++captions;
    }
    void progress(long value) override {
        QtUi::progress(value);
        if (w) farthest = std::max(farthest, w->ProgressBar1->value());
    }
    test::ScriptedUi script;
    Wavecart* w = nullptr;
    int captions = 0;  // captions the run showed
    int farthest = 0;  // the farthest the bar went

protected:
    void do_end_program(int code) override { throw ProgramEnded{code}; }
};

// A Convert that fails part-way (the per-contact pass cannot put its file in place, a folder
// holds the name) leaves the status line empty in its usual colour and the bar at its start.
TEST(ConvertWindowFailure, AFailedRunLeavesTheStatusLineAndTheBarIdle) {
    WindowWatched<WindowStatusUi> run;
    auto& [ui, st, folder, forms] = run;
    Wavecart& w = *ui.w;
    const QColor idle = fore(w.lblShori);
    ui.script.choose_files({path_text(folder.log("cq6.all"))});
    w.mnuOpen->trigger();
    fs::create_directories(folder.logs() / "cq6_h0.csv" / "x");
    ui.script.answer(vbOK);
    w.cmdStart->click();
    EXPECT_EQ(ui.script.boxes.size(), 1u);
    EXPECT_GT(ui.captions, 0);
    EXPECT_GT(ui.farthest, 0);
    EXPECT_EQ(w.lblShori->text(), "");
    EXPECT_EQ(fore(w.lblShori), idle);
    EXPECT_EQ(w.ProgressBar1->value(), w.ProgressBar1->minimum());
    EXPECT_TRUE(w.cmdStart->isEnabled());
}

TEST_F(ConvertWindow, OperatorFilterThatMatchesNothingShowsTheRedNotice) {
    Wavecart& w = window();
    open(w.mnuOpen, "cq6.all");
    w.Check02->setChecked(true);
    w.txtOp_name->setText("NOBODY");
    w.cmdStart->click();
    EXPECT_EQ(w.lblShori->text(), u("　該当するデータは有りませんでした。"));
    EXPECT_EQ(w.lblShori->palette().color(w.lblShori->foregroundRole()), palette_colour(12));
    EXPECT_FALSE(fs::exists(st.input.out_name_ham_n));
    EXPECT_TRUE(w.cmdStart->isEnabled());
}

}  // namespace
}  // namespace wavecart
