/*
 * Checks the look-up tables built from the manager, name and QTH master files, first from text and
 * then as a Convert loads them from disk. The text tests cover the column layout, short lines,
 * line ends and the matching of calls. The loading tests use a fixture that copies the masters
 * into a temporary folder and points the settings there. Loading sets a flag per table, and a
 * table already loaded is kept for later Converts.
 */
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/pipeline/masters.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

using namespace wavecart;
using namespace wavecart::test;

namespace {

// The settings are CP932 text, so paths are converted before they are stored. The manager setting
// names the file itself, while the other two name a folder and end with a slash. The ui member has
// to stay before st, which is built from it.
struct Fixture {
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    MasterTables m;
    Fixture() {
        for (const char* f : {"name_mas.txt", "qth_mas.txt", "MNG_Wavecart_full.txt"})
            fs::copy_file(fixture(std::string("masters/") + f), tmp / f);
        st.settings.mng_z_full_txt_dir = path_text_cp932(tmp / "mng_wavecart_FULL.txt");  // case-free
        st.settings.name_mas_dir = path_text_cp932(tmp.path()) + "/";
        st.settings.qth_mas_dir = path_text_cp932(tmp.path()) + "/";
        st.settings.Check15 = "1";
        st.settings.Check29 = "1";
    }
    static std::string path_text_cp932(const fs::path& p) { return utf8_to_cp932(p.string()); }
};

TEST(Masters, ManagerLookUpsFirstEntryWinsCaseAndBlanksIgnored) {
    ManagerMaster m;
    m.load_text(read_file(fixture("masters/MNG_Wavecart_full.txt")));
    EXPECT_EQ(m.size(), 5u);
    struct {
        const char* call;
        const char* manager;
    } cases[] = {
        {"3D2AG", "YT1AD"},                 // duplicate: the first in file order
        {"3d2ag", "YT1AD"},                 // lower case asked
        {" 5R8AA ", "W1XYZ"},               // lower case in the file, blanks around the call
        {"VP8LONGCALLSIGN/MM", "DIRECT"},   // a long call
        {"ZL9ZZ", ""},                      // a line that ends after the call column
        {"JA1ABC", ""},                     // not in the master
        {"", ""},
    };
    // A call missing from the master and a call listed without a manager both give an empty text,
    // so a caller cannot tell them apart by the result.
    for (const auto& c : cases) EXPECT_EQ(m.get_mng_mas(c.call), c.manager) << c.call;
}

TEST(Masters, NameMasterColumnsShortLinesAndBaseCalls) {
    PersonMaster m;
    m.load_text(read_file(fixture("masters/name_mas.txt")));
    EXPECT_EQ(m.size(), 6u);
    const PersonEntry* e = m.find("JA1ABC");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(*e, (PersonEntry{"JA1ABC", SJ("山田太郎"), "100110", SJ("東京都港区"), "first"}));
    // The pointers are compared, so this must be the very same entry: "JA1ABCD" is cut to "JA1ABC"
    // before the search. The plain find is given the stored call itself.
    EXPECT_EQ(m.find_base_call("JA1ABCD"), e);  // a long base call: its first 6 characters
    EXPECT_EQ(m.find_base_call("ja1abc"), e);
    ASSERT_NE(m.find("JA1XYZ"), nullptr);
    EXPECT_EQ(m.find("JA1XYZ")->name, "Suzuki");
    const PersonEntry* s = m.find("JH1AAA");
    ASSERT_NE(s, nullptr);
    // A line that ends early still makes an entry, with the absent columns empty. JA2 below has no
    // name either and is found all the same.
    EXPECT_EQ(*s, (PersonEntry{"JH1AAA", SJ("鈴木"), "", "", ""}));
    ASSERT_NE(m.find("JA2"), nullptr);
    EXPECT_EQ(m.find("JA2")->name, "");
    ASSERT_NE(m.find("W1AW"), nullptr);
    EXPECT_EQ(m.find("W1AW")->qth, "Newington");
    EXPECT_EQ(m.find("JA9NOT"), nullptr);
}

// Lines ended by a lone CR and calls in small letters: every line is an entry, and each
// upper-cased call finds it.
TEST(Masters, CarriageReturnLinesWithSmallLetterCalls) {
    // Both texts begin with two header lines, which are not counted: 26 calls give 26 entries.
    std::string mng = "manager master\rmng\r", person = "name master\r----\r";
    for (char c = 'a'; c <= 'z'; ++c) {
        const std::string call = std::string("qa1x") + c;
        // One blank and the call filled up to 20 characters put the manager at offset 21. Without
        // this padding it would not stand in its column.
        mng += " " + call + std::string(20 - call.size(), ' ') + "QW1" + c + "\r";
        person += " " + call + " Name" + c + "\r";
    }
    ManagerMaster m;
    m.load_text(mng);
    PersonMaster p;
    p.load_text(person);
    EXPECT_EQ(m.size(), 26u);
    EXPECT_EQ(p.size(), 26u);
    for (char c = 'A'; c <= 'Z'; ++c) {
        const std::string call = std::string("QA1X") + c;
        // Only the call is matched without regard to case. The manager keeps the letters of the
        // file, so QA1XA gives "QW1a".
        EXPECT_EQ(m.get_mng_mas(call), std::string("QW1") + char(c - 'A' + 'a')) << call;
        ASSERT_NE(p.find(call), nullptr) << call;
        EXPECT_EQ(p.find(call)->name, std::string("Name") + char(c - 'A' + 'a')) << call;
    }
}

TEST(Masters, HeaderOnlyAndEmptyTextGiveEmptyTables) {
    // The second and third texts end before the two header lines are complete, so loading must
    // cope with a header that is cut short. Asking an empty table gives a null entry or an empty
    // manager.
    for (const std::string& text : {read_file(fixture("masters/header_only.txt")), std::string("only one line"),
                                   std::string()}) {
        PersonMaster p;
        p.load_text(text);
        EXPECT_EQ(p.size(), 0u);
        EXPECT_EQ(p.find(""), nullptr);
        ManagerMaster m;
        m.load_text(text);
        EXPECT_EQ(m.size(), 0u);
        EXPECT_EQ(m.get_mng_mas("X"), "");
    }
}

TEST(Masters, ConvertLoadsEachMasterOnceWithItsStatusCaption) {
    Fixture f;
    ASSERT_TRUE(load_masters_for_convert(f.st, f.m));
    EXPECT_TRUE(f.m.mng_mas_loaded && f.m.name_mas_loaded && f.m.qth_mas_loaded);
    // The manager flag is held both in the tables and in the application state, and a load has to
    // set the two together.
    EXPECT_TRUE(f.st.mng_mas_loaded);
    EXPECT_EQ(f.m.mng.get_mng_mas("3D2AG"), "YT1AD");
    ASSERT_NE(f.m.qth.find_base_call("JA1ABC"), nullptr);
    EXPECT_EQ(f.m.qth.find_base_call("JA1ABC")->fifth, "PM95UP");
    EXPECT_EQ(f.ui.status_caption, "");
    // Kept for the run: a later Convert does not read the files again.
    fs::remove(f.tmp / "name_mas.txt");
    fs::remove(f.tmp / "MNG_Wavecart_full.txt");
    // With the files gone, a second read would end in a message box or an InputError, so success
    // without a box shows that the tables in memory were used.
    EXPECT_TRUE(load_masters_for_convert(f.st, f.m));
    EXPECT_TRUE(f.ui.boxes.empty());
}

TEST(Masters, OptionsOffOrFolderNotUsedLoadOnlyTheManagerMaster) {
    Fixture f;
    // Two ways to leave a master out: the name master by its check box, the QTH master by a folder
    // setting that says "not used". Neither counts as a failure, so the load still returns true.
    f.st.settings.Check15 = "0";
    f.st.settings.qth_mas_dir = SJ("使用しない");
    ASSERT_TRUE(load_masters_for_convert(f.st, f.m));
    EXPECT_TRUE(f.m.mng_mas_loaded);
    EXPECT_FALSE(f.m.name_mas_loaded);
    EXPECT_FALSE(f.m.qth_mas_loaded);
}

TEST(Masters, AMissingNameMasterShowsItsMessageAndStopsTheConvertOnly) {
    Fixture f;
    fs::remove(f.tmp / "name_mas.txt");
    // Queued before the call, because the message box opens and takes its answer inside it.
    f.ui.answer(vbOK);
    EXPECT_FALSE(load_masters_for_convert(f.st, f.m));
    ASSERT_EQ(f.ui.boxes.size(), 1u);
    EXPECT_EQ(f.ui.boxes[0].title, "\u3000\u3000name_mas．txt がありません。");
    EXPECT_EQ(f.ui.boxes[0].icon, vbCritical);
    EXPECT_EQ(f.ui.boxes[0].text, "[\u3000name_mas．txt  ] がありません。\r\n\r\n"
                                  "同梱されているサンプルファイルまたは自己作成ファイルを\r\n\r\n" +
                                      f.tmp.path().string() + "/ フォルダにコピーして下さい。\r\n\r\n\r\n");
    EXPECT_FALSE(f.ui.ended);
    EXPECT_FALSE(f.m.name_mas_loaded);
}

TEST(Masters, AnUnreadableMasterIsAnInputErrorNamingTheFile) {
    Fixture f;
    f.st.settings.mng_z_full_txt_dir = Fixture::path_text_cp932(f.tmp / "nowhere" / "MNG.txt");
    try {
        // An unreadable manager file throws, unlike the missing name master above, which shows a
        // box and returns false. Callers have to handle both.
        load_masters_for_convert(f.st, f.m);
        ADD_FAILURE() << "no error";
    } catch (const InputError& e) {
        EXPECT_NE(e.file().find("MNG.txt"), std::string::npos);
    }
    // The flag must stay false after the error, or an empty table would pass for a loaded one. The
    // status caption has to be blank on this way out too.
    EXPECT_FALSE(f.m.mng_mas_loaded);
    EXPECT_EQ(f.ui.status_caption, "");
}

}  // namespace
