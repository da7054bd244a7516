// What the main window shows of one log after another was opened and converted, driven
// through its menus and buttons (offscreen): the contest year a zLog TXT log is dated with,
// the display entries of the zLog copies written beside a log and of the look-up log, and
// the dupe-list entry.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/run/app_state.h"
#include "core/settings/ini.h"
#include "tests/support/convert_folder.h"
#include "tests/core/zlo/zlo_fixture.h"
#include "tests/support/files.h"
#include "tests/support/rtcl_v4_log_writer.h"
#include "tests/support/scripted_ui.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace wavecart {
namespace {

using test::ConvertFolder;

QString u(const char* s) { return QString::fromUtf8(s); }

// The dates (field 2) of a logbook file's records.
std::vector<std::string> dates(const fs::path& file) {
    std::vector<std::string> out;
    const std::string text = test::read_file(file);
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        const size_t first = line.find("\",\"");
        out.push_back(line.substr(first + 3, line.find('"', first + 3) - first - 3));
        at = end == std::string::npos ? text.size() : end + 2;
    }
    return out;
}

class OpenAfterConvert : public testing::Test {
protected:
    void SetUp() override {
        set_now(DateTime{2026, 12, 17, 8, 30, 15});
        folder.lay(st);
        st.settings.Option04 = "1";
        ini::ini_write_new(st);
    }
    void TearDown() override { set_now(std::nullopt); }

    Wavecart& window() { return *forms.get<Wavecart>(); }
    void open(const fs::path& path) {
        ui.choose_files({path_text(path)});
        window().mnuOpen->trigger();
    }
    void convert() {
        window().cmdStart->click();
        for (const auto& b : ui.boxes) ADD_FAILURE() << b.text;
        ui.boxes.clear();
        EXPECT_EQ(window().lblShori->text(), u("　処理終了"));
    }
    // Every contact of output file 2 is dated on 9 March of `yy`.
    void dated(const char* yy) {
        const std::vector<std::string> d = dates(st.input.out_name_ham_n);
        ASSERT_EQ(d.size(), 6u);
        for (const std::string& date : d) EXPECT_EQ(date, std::string(yy) + "/03/09");
    }

    test::ScriptedUi ui;
    AppState st{ui};
    ConvertFolder folder;
    Forms forms{st};
};

// A log dated line by line leaves its year in the box; the year the box shows, typed or set
// by "Now", is the year a TXT log is read with.
TEST_F(OpenAfterConvert, ATxtLogIsDatedWithTheYearTheBoxShows) {
    Wavecart& w = window();
    ASSERT_EQ(w.txtYYYY->text(), "2026");
    open(folder.log("cq6.all"));
    convert();
    dated("24");
    EXPECT_EQ(w.txtYYYY->text(), "2024");
    EXPECT_EQ(st.settings.YYYY, "2024");

    open(folder.log("cq6.txt"));
    ASSERT_TRUE(w.txtYYYY->isEnabled());
    EXPECT_EQ(w.txtYYYY->text(), "2024");
    w.cmdNow->click();
    EXPECT_EQ(w.txtYYYY->text(), "2026");
    convert();
    dated("26");
    EXPECT_EQ(w.txtYYYY->text(), "2026");

    w.txtYYYY->setText("2025");
    convert();
    dated("25");
    EXPECT_EQ(w.txtYYYY->text(), "2025");
    EXPECT_EQ(st.settings.YYYY, "2025");
}

// A year stored by an earlier run does not come back behind the box: both loads (the saved
// set, then the working copy) show this year and read the log with it.
TEST_F(OpenAfterConvert, AStoredYearOtherThanTheBoxesIsNotUsed) {
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        st.settings.YYYY = "2019";
        ini::ini_write_new(st);
        ini::ini_write(st);
        forms.unload_all();
        Forms::destroy_unloaded();
        Wavecart& w = window();
        EXPECT_EQ(w.txtYYYY->text(), "2026");
        EXPECT_EQ(st.settings.YYYY, "2026");
        open(folder.log("cq6.txt"));
        convert();
        dated("26");
    }
}

// The entries of the zLog copies and of the look-up log name the files of the log now open
// (their design captions while none is open, at load and after a refused file), and each
// copy's entry is enabled exactly when that file is there: after a Convert wrote it, and
// again when its log is opened once more, whatever format was open before.
TEST_F(OpenAfterConvert, TheWrittenCopiesEntriesFollowTheLogNowOpen) {
    Wavecart& w = window();
    QAction* const copies[] = {w.mnuDisp_l2t, w.mnuDisp_l2a, w.mnuDisp_zt2a, w.mnuDisp_za2t, w.mnuDisp_log2a};
    const char* const suffixes[] = {"_l2z.txt", "_l2z.all", "_zt2a.all", "_za2t.txt", "_log2a.all"};
    const char* const design[] = {"      *_l2z ．txt", "      *_l2z ．all", "    *_zt2a ．all", "    *_za2t ．txt",
                                  "    *_log2a ．all"};
    auto open_with = [&](QAction* menu, const fs::path& path) {
        ui.choose_files({path_text(path)});
        menu->trigger();
    };
    const fs::path all = folder.log("cq6.all");
    const fs::path other = folder.logs() / "other.txt";
    fs::copy_file(folder.log("cq6.txt"), other);
    const fs::path zlo = folder.logs() / "a.zlo";
    test::ZloQsoFields q;
    q.when = test::ole_date(2024, 3, 9, 9, 5);
    q.call = "JA1ABC";
    q.sent = "13M";
    q.rcvd = "25M";
    q.band = 4;
    test::write_file(zlo, test::zlo_file(test::zlo_header("TEST CONTEST"), {q}));
    const std::vector<test::RtclV4Fields> contacts = test::rtcl_v4_cw_contacts({"JA1ABC", "DL1ABC", "JA2WKB"});
    const fs::path v4 = folder.logs() / "v4.log";
    test::write_rtcl_v4_log(v4, contacts, false);
    // A version 4 log beside which only the converter window's ALL file lies.
    const fs::path v4b = folder.logs() / "v4b.log";
    test::write_rtcl_v4_log(v4b, contacts, false);
    test::write_file(folder.logs() / "v4b_log2z.all", "x\r\n");
    const fs::path junk = folder.logs() / "junk.txt";
    test::write_file(junk, "no zLog log\r\n");

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* log;                   // the base name the entries name; nullptr: design captions
        std::vector<std::string> enabled;  // the copies' entries enabled
    };
    const Step steps[] = {
        {"at load", [] {}, nullptr, {}},
        {"zLog binary log", [&] { open_with(w.mnuOpen_z, zlo); }, "a", {}},
        {"zLog ALL log", [&] { open_with(w.mnuOpen, all); }, "cq6", {}},
        {"converted with both copies asked for",
         [&] {
             w.mnuMake_a2t->trigger();
             w.mnuMake_t2a->trigger();
             convert();
         },
         "cq6", {"mnuDisp_za2t"}},
        {"zLog TXT log", [&] { open_with(w.mnuOpen, other); }, "other", {}},
        {"converted", [&] { convert(); }, "other", {"mnuDisp_zt2a"}},
        {"the ALL log again, its copy from the first run still there", [&] { open_with(w.mnuOpen, all); }, "cq6",
         {"mnuDisp_za2t"}},
        {"RTCL version 4 log", [&] { open_with(w.mnuOpen_rtcl_log_set_new4, v4); }, "v4", {}},
        {"converted", [&] { convert(); }, "v4", {"mnuDisp_log2a"}},
        {"the version 4 log again", [&] { open_with(w.mnuOpen_rtcl_log_set_new4, v4); }, "v4", {"mnuDisp_log2a"}},
        {"a version 4 log with only the converter window's ALL file",
         [&] { open_with(w.mnuOpen_rtcl_log_set_new4, v4b); }, "v4b", {}},
        {"a file that is no zLog log", [&] { open_with(w.mnuOpen, junk); }, nullptr, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        std::vector<std::string> on;
        for (size_t i = 0; i < std::size(copies); ++i) {
            const std::string name = step.log ? step.log + std::string(suffixes[i]) : std::string();
            EXPECT_EQ(copies[i]->text(), step.log ? qs(name) : u(design[i]));
            EXPECT_EQ(copies[i]->statusTip(), step.log ? qs(path_text(folder.logs() / name)) : QString());
            if (!copies[i]->isEnabled()) continue;
            on.push_back(u8(copies[i]->objectName()));
            EXPECT_TRUE(fs::exists(folder.logs() / name)) << on.back();
        }
        EXPECT_EQ(on, step.enabled);
        // The look-up log's entry is greyed (no look-up was made) and names no other log's file.
        EXPECT_FALSE(w.mnuDisp_Get_Mng_result->isEnabled());
        EXPECT_EQ(w.mnuDisp_Get_Mng_result->text(),
                  step.log ? qs(step.log + std::string(".mng_rslt")) : u("Get_Mng_result"));
    }
}

// The dupe-list entry names the list; the folder is in its tips, so a long folder leaves the
// display menu as wide as a short one.
TEST_F(OpenAfterConvert, TheDupeListEntryNamesTheFileAndTipsItsFolder) {
    Wavecart& w = window();
    open(folder.log("cq6.all"));
    EXPECT_EQ(w.mnuDisp_dup->text(), "cq6.dup");
    const int width = w.mnuDisp->sizeHint().width();

    fs::path deep = folder.logs();
    for (int i = 0; i < 6; ++i) deep /= "a folder with a rather long name " + std::to_string(i);
    fs::create_directories(deep);
    fs::copy_file(folder.log("cq6.all"), deep / "cq6.all");
    // A manager look-up log of the same log: its entry is enabled and names it the same way.
    test::write_file(deep / "cq6.mng_rslt", "x\r\n");
    open(deep / "cq6.all");
    ASSERT_EQ(st.input.in_name, deep / "cq6.all");
    EXPECT_EQ(w.mnuDisp_dup->text(), "cq6.dup");
    EXPECT_EQ(w.mnuDisp_dup->toolTip(), qs(path_text(deep / "cq6.dup")));
    EXPECT_EQ(w.mnuDisp_dup->statusTip(), qs(path_text(deep / "cq6.dup")));
    ASSERT_TRUE(w.mnuDisp_Get_Mng_result->isEnabled());
    EXPECT_EQ(w.mnuDisp_Get_Mng_result->text(), "cq6.mng_rslt");
    EXPECT_EQ(w.mnuDisp_Get_Mng_result->toolTip(), qs(path_text(deep / "cq6.mng_rslt")));
    EXPECT_EQ(w.mnuDisp->sizeHint().width(), width);
}

}  // namespace
}  // namespace wavecart
