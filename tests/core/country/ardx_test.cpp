/*
 * Checks how ardx_sep builds the state table from the data files in the zLog folder, and how
 * ardx_lookup finds a state name by the received code. A build leaves two results that must agree,
 * the file ardx_dat.mas beside the data and the table in memory, and the look-up uses only the
 * latter. Each test lays out its own folder and builds once before it asks for anything. The
 * failure test then spoils one data file and builds again.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/pipeline/ardx.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The order of the members matters: st is constructed from ui, so ui has to be declared before it.
struct ArdxFolder {
    TempDir dir;
    ScriptedUi ui;
    AppState st{ui};
    ArdxTable t;
    fs::path data;
    ArdxFolder() {
        st.strPath = dir.path();
        st.drive_path = dir.path() / "Work";
        data = dir.path() / "zLog";
        fs::create_directories(st.drive_path);
        fs::create_directories(data);
        st.settings.zlog_dat_dir = path_text_cp932(data);
        fs::copy_file(fixture("country/ARDX.DAT"), data / "ARDX.DAT");
        // Names looked up without regard to case.
        fs::copy_file(fixture("country/ARRL10.DAT"), data / "arrl10.dat");
    }
    // The setting holds its path in CP932, unlike strPath and drive_path, which are path objects.
    static std::string path_text_cp932(const fs::path& p) { return utf8_to_cp932(p.string()); }
};

TEST(ArdxTable, BuildWritesTheStateTableAndLooksUp) {
    ArdxFolder f;
    ardx_sep(f.st, f.t);
    EXPECT_EQ(read_file(f.data / "ardx_dat.mas"), read_file(fixture("country/expected_ardx_dat.mas")));
    // The codes are in ascending order and share their index with the names, so name[7] belongs to
    // TX. A code given twice, as QC is, keeps both entries, and LONGCODE1 is stored as LONGCO.
    const std::vector<std::string> codes{"AK", "AL", "LONGCO", "MA", "PQ", "QC", "QC", "TX", "VE2"};
    EXPECT_EQ(f.t.code, codes);
    EXPECT_EQ(f.t.name[7], "Texas State Name That Is Lon");  // cut to 28 bytes on reading

    struct Case {
        const char *rcvd, *name;
    } cases[] = {
        {"MA", "Massachusetts"}, {"ma", "Massachusetts"}, {" MA ", "Massachusetts"},
        {"QC", "Quebec"},        // the first of two names
        {"VE2", "Quebec"},       // a group whose codes span two lines
        {"PQ", "Quebec"},
        {"LONGCODE1", "Alaska"}, // the first six characters
        {"LONGCOXX", "Alaska"},
        {"TX", "Texas State Name That Is Lon"},
        {"NY", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rcvd);
        EXPECT_EQ(ardx_lookup(f.t, c.rcvd), c.name);
    }
}

TEST(ArdxTable, BadDataFilesStopTheBuildAndKeepTheLastGoodTable) {
    struct Case {
        const char* name;
        const char* file;
        std::string content;
        long line;
    } cases[] = {
        {"no end line", "ARDX.DAT", "title\r\nAlabama\r\nAL;\r\n", 4},
        {"ends inside a group", "ARDX.DAT", "title\r\nAlabama\r\nAL,\r\n", 2},
        {"binary", "arrl10.dat", std::string("title\r\nAla\0ma\r\nAL;\r\n", 20), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ArdxFolder f;
        ardx_sep(f.st, f.t);
        const std::string mas = read_file(f.data / "ardx_dat.mas");
        write_file(f.data / c.file, c.content);
        try {
            ardx_sep(f.st, f.t);
            // Without this a build that raised nothing would pass, since the checks of file and
            // line run only in the handler.
            ADD_FAILURE() << "no error";
        } catch (const InputError& e) {
            EXPECT_NE(e.file().find(c.file), std::string::npos) << e.file();
            EXPECT_EQ(e.line(), c.line);
        }
        EXPECT_EQ(read_file(f.data / "ardx_dat.mas"), mas);
        EXPECT_EQ(f.t.count(), 9u);  // the table of the last good build
    }
}

}  // namespace
