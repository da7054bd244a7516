// What the main window shows of one log after another was opened and converted, driven
// through its menus and buttons (offscreen): the contest year a zLog TXT log is dated with,
// the display entries of the zLog copies written beside a log, and the dupe-list entry.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/paths.h"
#include "core/run/app_state.h"
#include "core/settings/ini.h"
#include "tests/support/convert_folder.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"
#include "ui/qt_ui.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <utility>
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

// The entries of the zLog copies are enabled exactly when the file each shows, named after
// the log now open, is there: after a Convert wrote one, and again after another log was
// opened (then by that log's own copies).
TEST_F(OpenAfterConvert, TheWrittenCopiesEntriesFollowTheLogNowOpen) {
    Wavecart& w = window();
    const std::pair<QAction*, const fs::path*> entries[] = {
        {w.mnuDisp_l2t, &st.input.out_name_l2z_txt}, {w.mnuDisp_l2a, &st.input.out_name_l2z_all},
        {w.mnuDisp_zt2a, &st.input.out_name_zt2a},   {w.mnuDisp_za2t, &st.input.out_name_za2t},
        {w.mnuDisp_log2a, &st.input.out_name_log2z_all},
    };
    auto enabled = [&] {
        std::vector<std::string> on;
        for (const auto& [entry, file] : entries) {
            if (!entry->isEnabled()) continue;
            on.push_back(u8(entry->objectName()));
            EXPECT_TRUE(fs::exists(*file)) << on.back();
        }
        return on;
    };
    const fs::path all = folder.log("cq6.all");
    const fs::path other = folder.logs() / "other.txt";
    fs::copy_file(folder.log("cq6.txt"), other);

    open(all);
    EXPECT_TRUE(enabled().empty());
    w.mnuMake_a2t->trigger();
    w.mnuMake_t2a->trigger();
    convert();
    EXPECT_EQ(enabled(), std::vector<std::string>{"mnuDisp_za2t"});

    open(other);
    EXPECT_TRUE(enabled().empty());
    convert();
    EXPECT_EQ(enabled(), std::vector<std::string>{"mnuDisp_zt2a"});
    EXPECT_TRUE(fs::exists(folder.logs() / "other_zt2a.all"));

    open(all);  // its copy from the first run is still there
    EXPECT_EQ(enabled(), std::vector<std::string>{"mnuDisp_za2t"});
    EXPECT_EQ(st.input.out_name_za2t, folder.logs() / "cq6_za2t.txt");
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
