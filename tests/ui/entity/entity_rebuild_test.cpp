// The main window's entity-rebuild command ("get_Entity") and the state-table command
// ("ardx_sep"): they rebuild the run's tables from the files as they stand now.
#include "ui/mainwindow/wavecart.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/pipeline/country_split.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <QAction>
#include <gtest/gtest.h>

namespace wavecart {
namespace {

using test::fixture;
using test::read_file;
using test::TempDir;
using test::write_file;

// Drives the two rebuild commands through the loaded main window and checks the tables they leave
// in `forms.entity_tables`. Set-up lays out a temporary program folder with settings files and
// country data. Each test then calls `window()`, triggers a menu action, edits a source file on
// disk and triggers again, so a changed lookup can only come from re-reading the file. Message
// boxes are collected in `ui`, where a test can count and read them.
class EntityRebuild : public testing::Test {
protected:
    void SetUp() override {
        // The fixed time is held outside the fixture, so `TearDown` has to clear it or it would
        // carry over into later tests.
        set_now(DateTime{2024, 3, 5, 10, 20, 30});
        fs::create_directories(dir.path() / "Work");
        fs::create_directories(zlog());
        // A separate state writes the settings files, so `st` takes its settings by reading them
        // back instead of sharing the writer's memory.
        AppState setup(ui);
        prepare(setup);
        ini::make_Wavecart_cfg_ini(setup);
        ini::ini_write_cfg(setup);
        ini::make_Wavecart_new_ini(setup);
        prepare(st);
        ini::ini_read_new(st);
        ini::ini_read_cfg(st);
        for (const char* name : {"cty.dat", "cty_conv.txt", "dxcc_mas.txt"})
            fs::copy_file(fixture(std::string("country/") + name), dir.path() / name);
        for (const char* name : {"ARDX.DAT", "ARRL10.DAT"})
            fs::copy_file(fixture(std::string("country/") + name), zlog() / name);
    }
    void TearDown() override { set_now(std::nullopt); }

    void prepare(AppState& s) {
        s.strPath = dir.path() / "";
        s.data_path = s.strPath;
        s.drive_path = dir.path() / "Work" / "";
    }
    fs::path zlog() const { return dir.path() / "zLog"; }
    // The main window, loaded; then the folders its load read from the settings files are
    // pointed at this test's files.
    Wavecart* window() {
        Wavecart* w = forms.get<Wavecart>();
        // Set before the `get` above, these two values would be overwritten when the window loads.
        st.dxcc_mas_file = dir.path() / "dxcc_mas.txt";
        st.settings.zlog_dat_dir = utf8_to_cp932(path_text(zlog()));
        return w;
    }
    std::string entity(const char* call) {
        return get_entity(forms.entity_tables.country, split_call(call).lookup_call);
    }

    // Declaration order matters: `st` is built on `ui` and `forms` on `st`, and destruction runs
    // in reverse, so the forms go while both still exist.
    test::ScriptedUi ui;
    TempDir dir;
    AppState st{ui};
    Forms forms{st};
};

TEST_F(EntityRebuild, MenuCommandRebuildsTheTablesFromAChangedCountryFile) {
    Wavecart* w = window();
    w->mnuGet_Entity->trigger();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(entity("QA1QQQ"), "QA");
    EXPECT_EQ(entity("QF1ABC"), "");
    EXPECT_EQ(ardx_lookup(forms.entity_tables.ardx, "ma"), "Massachusetts");
    EXPECT_TRUE(fs::exists(zlog() / "ardx_dat.mas"));

    // A changed country file: a new entity, and QA's full call moved.
    std::string cty = read_file(dir.path() / "cty.dat");
    // The new record claims QA1QQQ as a full call, which must win over the QA prefix, while QF1ABC
    // is found through the plain QF prefix.
    cty += "Phi Island:               14:  27:  EU:   50.00:   -10.00:    -1.0:  QF:\r\n"
           "    QF,=QA1QQQ;\r\n";
    write_file(dir.path() / "cty.dat", cty);
    w->mnuGet_Entity->trigger();
    EXPECT_TRUE(ui.boxes.empty());
    EXPECT_EQ(entity("QA1QQQ"), "QF");
    EXPECT_EQ(entity("QF1ABC"), "QF");
    EXPECT_NE(read_file(dir.path() / "cty_mastS.txt").find("'QF     QF"), std::string::npos);
    // The rebuild leaves the first-Convert flag alone.
    EXPECT_EQ(forms.entity_tables.cty_tables_ready, 0);
    // The tables live with the run, not with the window.
    w->unload();
    EXPECT_EQ(entity("QF1ABC"), "QF");
}

TEST_F(EntityRebuild, BadCountryFileShowsOneBoxAndKeepsTheProgramAndTheTables) {
    Wavecart* w = window();
    // This good build supplies the tables that must survive. QB does not occur in the bad file, so
    // still finding it at the end proves they were kept.
    w->mnuGet_Entity->trigger();
    write_file(dir.path() / "cty.dat", "Alpha Land:               14:  27:  EU:   50.00:   -10.00:    -1.0:  QA:\r\n    QA,\r\n");
    // The answer is queued first because the box appears while the command is running.
    ui.answer(vbOK);
    w->mnuGet_Entity->trigger();
    ASSERT_EQ(ui.boxes.size(), 1u);
    EXPECT_NE(ui.boxes[0].text.find("cty.dat"), std::string::npos);
    EXPECT_NE(ui.boxes[0].text.find("1 行目"), std::string::npos);
    EXPECT_FALSE(ui.ended);
    EXPECT_EQ(entity("QB7ABC"), "QB");  // the last good tables
}

TEST_F(EntityRebuild, StateTableCommandRebuildsTheStateTable) {
    Wavecart* w = window();
    w->mnuardx_sep->trigger();
    EXPECT_EQ(ardx_lookup(forms.entity_tables.ardx, "VE2"), "Quebec");
    // The new file lists only New York, so VE2 must disappear: the rebuild replaces the table and
    // does not merge into it.
    write_file(zlog() / "ARDX.DAT", "title\r\nNew York\r\nNY;\r\nend of file ardx.dat\r\n");
    w->mnuardx_sep->trigger();
    EXPECT_EQ(ardx_lookup(forms.entity_tables.ardx, "NY"), "New York");
    EXPECT_EQ(ardx_lookup(forms.entity_tables.ardx, "VE2"), "");
    EXPECT_TRUE(ui.boxes.empty());
}

}  // namespace
}  // namespace wavecart
