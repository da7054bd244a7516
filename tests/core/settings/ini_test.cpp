/*
 * Runs the settings readers and writers against real files in a temporary program folder, with a
 * fixed clock and a home folder of its own. Values travel between the Settings in AppState and the
 * files: main settings in Wavecart.ini or Wavecart_new.ini, and configuration, time stamps and
 * zone text in files of their own. The calls share ini_state, which holds the selected path and
 * sections and the version read, so the order of calls is tested too. The last tests make writes
 * fail through a hook and check the message boxes and the trace.
 */
#include "core/run/app_state.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/atomic_file.h"
#include "core/frame/fatal.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <functional>

using namespace wavecart;
using wavecart::test::fixture;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

namespace fs = std::filesystem;

// A program folder of its own, a trace log and a fixed clock.
struct Env {
    TempDir tmp;
    TempDir home;
    ScriptedUi ui;
    AppState st{ui};
    std::string saved_home;
    Env() {
        st.strPath = tmp.path();
        st.data_path = tmp.path();
        st.trace.open(tmp / "trace.txt");
        // Defaults such as End_date and YYYY come from the clock; this date makes them 20210307
        // and 2021.
        set_now(DateTime{2021, 3, 7, 10, 20, 30});
        // getenv returns a pointer into the environment that setenv may invalidate, so the value
        // is copied first. The defaults look for files under HOME, and the real one must not
        // influence them.
        if (const char* h = std::getenv("HOME")) saved_home = h;
        setenv("HOME", home.path().c_str(), 1);
    }
    // Clock and HOME belong to the whole process, so they are put back for the tests that follow.
    ~Env() {
        set_now(std::nullopt);
        setenv("HOME", saved_home.c_str(), 1);
    }
    std::string file(const char* name) { return read_file(tmp / name); }
    // The trace file is in code page 932; converting it lets the tests search with UTF-8 literals.
    std::string trace() { return cp932_to_utf8(read_file(tmp / "trace.txt")); }
};

// The search goes on behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, or the loop would not end.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
    for (size_t i = s.find(from); i != std::string::npos; i = s.find(from, i + to.size())) s.replace(i, from.size(), to);
    return s;
}

TEST(SavedSet, CreatedInAnEmptyFolderHoldsEveryDefaultInOrder) {
    Env e;
    ini::make_Wavecart_new_ini(e.st);
    EXPECT_EQ(e.file("Wavecart_new.ini"), read_file(fixture("settings/Wavecart_new_defaults.ini")));
    EXPECT_TRUE(e.ui.boxes.empty());
    // The configuration values it sets stay in memory.
    EXPECT_EQ(e.st.settings.No_QSL_moji, "N");
    EXPECT_EQ(e.st.settings.No_QSL_moji_set_flag, "2");
    EXPECT_EQ(e.st.settings.inet_flag, "NO");
    EXPECT_FALSE(fs::exists(e.tmp / "Wavecart_cfg.ini"));
}

TEST(SavedSet, DefaultsLeaveCheck16AndTheModeTableAlone) {
    Env e;
    // These values differ from the defaults on purpose: Check16 and the mode row survive, while
    // exe_rec is reset to 0.
    e.st.settings.Check16 = "1";
    e.st.settings.mode[9].mode_chk = "1";
    e.st.settings.exe_rec = "41";
    ini::make_Wavecart_new_ini(e.st);
    EXPECT_EQ(e.st.settings.Check16, "1");
    EXPECT_EQ(e.st.settings.mode[9].mode_chk, "1");
    EXPECT_EQ(e.st.settings.exe_rec, "0");
    EXPECT_EQ(e.st.settings.End_date, "20210307");
    EXPECT_EQ(e.st.settings.YYYY, "2021");
}

TEST(Configuration, CreatedFromDefaultsInAnEmptyFolder) {
    Env e;
    ini::make_Wavecart_cfg_ini(e.st);
    ini::ini_write_cfg(e.st);
    // The fixture cannot know the temporary folder, so {P} stands for it and is filled in with a
    // closing slash.
    const std::string expected = replace_all(read_file(fixture("settings/Wavecart_cfg_defaults.ini")), "{P}",
                                             e.tmp.path().string() + "/");
    EXPECT_EQ(e.file("Wavecart_cfg.ini"), expected);
    EXPECT_EQ(e.st.dxcc_mas_file, fs::path{});
}

TEST(Configuration, DefaultsProbeTheProgramFolderAndTheHomeFolder) {
    Env e;
    const fs::path P = e.tmp.path(), D = e.home.path();
    // Empty files are enough for the probe. Nothing is created for qth_mas_dir, which stays empty,
    // whereas mng_z_full_txt_dir gets its path although that file is not there either.
    write_file(P / "name_mas.txt", "");
    write_file(P / "DXCC_MAS.TXT", "");
    write_file(P / "Prov" / "ea_prov.mas", "");
    write_file(D / "Program Files" / "Hamlog" / "Hamlog.hdb", "");
    // Two folders hold a file of this name; the results below show that zlog in the home folder is
    // the one taken, with the name in capitals.
    write_file(D / "Program Files" / "zLog" / "acag.dat", "");
    write_file(D / "zlog" / "ACAG.DAT", "");
    e.st.settings.buro_QSL_moji = "B";
    ini::make_Wavecart_cfg_ini(e.st);
    const Settings& s = e.st.settings;
    EXPECT_EQ(s.name_mas_dir, P.string() + "/");
    EXPECT_EQ(s.qth_mas_dir, "");
    EXPECT_EQ(s.mng_z_full_txt_dir, (P / "MNG_Wavecart_full.txt").string());
    EXPECT_EQ(e.st.dxcc_mas_file, P / "DXCC_MAS.TXT");
    EXPECT_EQ(e.st.prov_mas_path, P / "Prov" / "");
    EXPECT_EQ(s.hamlog_hdb_dir, (D / "Program Files" / "Hamlog" / "Hamlog.hdb").string());
    EXPECT_EQ(s.hamlog_hdb_2_dir, s.hamlog_hdb_dir);
    for (const std::string* dir : {&s.zlog_dat_dir, &s.zlo_dir, &s.all_dir, &s.Prov_mas_dat_dir})
        EXPECT_EQ(*dir, (D / "zlog").string() + "/");
    EXPECT_EQ(s.log_dir, SJ("使用しない"));
    EXPECT_EQ(s.No_QSL_moji, "_");
    EXPECT_EQ(s.buro_QSL_moji, "B");
}

TEST(Configuration, ReadingWithoutAFileChangesNothing) {
    Env e;
    e.st.settings.zlog_dat_dir = "/z/";
    e.st.settings.name_mas_use_flag = 7;
    e.st.ini_state.ini_section_cfg = "Wavecart_Zone_moji.ini";
    ini::ini_read_cfg(e.st);
    EXPECT_EQ(e.st.settings.zlog_dat_dir, "/z/");
    EXPECT_EQ(e.st.settings.name_mas_use_flag, 7);
    EXPECT_EQ(e.st.ini_state.ini_section_cfg, "Wavecart_Zone_moji.ini");
    // Even without a file the path is switched to the configuration; the section name is left as
    // it was.
    EXPECT_EQ(e.st.ini_state.ini_path, e.tmp / "Wavecart_cfg.ini");
}

TEST(Configuration, UseFlagsAndMissingKeys) {
    Env e;
    // The exact text 使用しない turns the use flag off. An empty value, and a text that merely starts
    // with it, count as in use.
    struct Case {
        std::string name_mas_dir;
        int flag;
    } cases[] = {{"", 1}, {SJ("使用しない"), 0}, {SJ("使用しない2"), 1}, {"/data/", 1}};
    for (const auto& c : cases) {
        write_file(e.tmp / "Wavecart_cfg.ini", "[Wavecart_cfg.ini]\r\nversion=5.26\r\nname_mas_dir=" +
                                                   c.name_mas_dir + "\r\nqth_mas_dir=" + SJ("使用しない") + "\r\n");
        e.st.settings.DXCC_mas_txt_55_use = "Yes";
        ini::ini_read_cfg(e.st);
        EXPECT_EQ(e.st.settings.name_mas_use_flag, c.flag) << c.name_mas_dir;
        EXPECT_EQ(e.st.settings.qth_mas_use_flag, 0);
        // The key is missing from a section that exists, so the earlier Yes is replaced by an
        // empty text, not by a default.
        EXPECT_EQ(e.st.settings.DXCC_mas_txt_55_use, "");
        EXPECT_EQ(e.st.ini_state.ini_version, "5.26");
    }
}

// Every variable with a value of its own, the way the files store them.
Settings all_values() {
    Settings s;
    int n = 0;
    // A different text for each listed field means that two keys mixed up between writing and
    // reading would show in the comparison.
    auto v = [&n] { return "v" + std::to_string(++n); };
    for (auto* t : {&s.zlog_dat_dir, &s.name_mas_dir, &s.qth_mas_dir, &s.mng_z_full_txt_dir, &s.hamlog_hdb_dir,
                    &s.hamlog_hdb_2_dir, &s.zlo_dir, &s.all_dir, &s.log_dir, &s.Prov_mas_dat_dir, &s.No_QSL_moji,
                    &s.No_QSL_moji_set_flag, &s.buro_QSL_moji, &s.inet_flag, &s.mng_search_url,
                    &s.DXCC_mas_txt_55_use, &s.qsl_route_url, &s.callbook_url, &s.cty_site_url, &s.zlog_dx_url,
                    &s.Check1, &s.Check2, &s.Check3, &s.Check4, &s.Check5, &s.Check6,
                    &s.Check02, &s.Check04, &s.Check05, &s.Check06, &s.Check09, &s.Check10, &s.Check12,
                    &s.Check14, &s.Check15, &s.Check16, &s.Check17, &s.Check18, &s.Check19, &s.Check20,
                    &s.Check21, &s.Check22, &s.Check23, &s.Check25, &s.Check26, &s.Check27, &s.Check28,
                    &s.Check29, &s.Option1, &s.Option2, &s.Option3, &s.Option4, &s.Option5, &s.Option6,
                    &s.Option7, &s.Option10, &s.Option02, &s.Option04, &s.Option05, &s.Option08, &s.QSL_Q,
                    &s.QSL_S, &s.YYYY, &s.Rmks1_cfg, &s.Rmks2_cfg, &s.Start_date, &s.End_date, &s.Zone_moji,
                    &s.Prov_moji, &s.Make_a2t, &s.Make_t2a, &s.GetMng_Interval, &s.get_ColWidth_Grid1,
                    &s.Grid1_Check1, &s.get_ColWidth_Grid2, &s.Grid2_Check1, &s.get_ColWidth_Grid4,
                    &s.Grid4_Check1, &s.get_ColWidth_Grid5, &s.Grid5_Check1, &s.exe_rec,
                    &s.hamlog_hdb_dir_FileDateTime_QSO, &s.hamlog_hdb_dir_FileDateTime_QSL_sent,
                    &s.hamlog_hdb_dir_FileDateTime_QSL_rcvd, &s.mng_z_full_txt_dir_FileDateTime, &s.Zone_moji_save})
        *t = v();
    for (auto& row : s.mode) {
        row.mode_0_txt = v();
        row.mode_1_txt = v();
        row.mode_chk = v();
    }
    s.No_qsl_cty = std::string(300, 'C');  // longer than any fixed read buffer
    // Rmks1_cfg, Zone_moji_save and the QSO time already got a number text in the loop; the values
    // here replace it, so they have to come after it.
    s.Rmks1_cfg = SJ("ｺﾝﾃｽﾄ,OP %,memo=,州名,,,,,,,,,");
    s.Rmks1_cfg_len = "0,5,0,60,0,0,0,0,0,0,0,0,";
    s.Rmks2_cfg_len = "1,2,3,4,5,6,7,8,9,10,11,12,";
    s.Zone_moji_save = SJ("ゾーン 3");
    s.hamlog_hdb_dir_FileDateTime_QSO = "2021/03/07 9:05:33";
    s.use_system_date_flag = 1;
    s.disp_top_SSTab = 2;
    // The use flags are worked out from the folder texts on reading. Both folders hold numbered
    // texts, not 使用しない, so 1 is the value that comes back.
    s.name_mas_use_flag = 1;
    s.qth_mas_use_flag = 1;
    return s;
}

TEST(RoundTrip, EveryFileReadsBackIntoTheVariablesItWasWrittenFrom) {
    for (bool saved_set : {true, false}) {
        Env e;
        e.st.settings = all_values();
        ini::ini_write_cfg(e.st);
        if (saved_set)
            ini::ini_write_new(e.st);
        else
            ini::ini_write(e.st);
        ini::ini_write_fdt(e.st);
        ini::ini_write_Zone_moji(e.st);
        EXPECT_TRUE(e.ui.boxes.empty());

        ScriptedUi ui2;
        // A second state with just the program folder set reads the files, so the values have to
        // reach it from disk.
        AppState back(ui2);
        back.strPath = e.tmp.path();
        ini::ini_read_cfg(back);
        EXPECT_EQ(back.ini_state.ini_version, "5.44");
        if (saved_set)
            ini::ini_read_new(back);
        else
            ini::ini_read(back);
        EXPECT_EQ(back.ini_state.restart_flag, 1);
        ini::ini_read_fdt(back);
        ini::ini_read_Zone_moji(back);
        // A field that all_values leaves at its default would be equal here without being stored,
        // so a new field has to be given a value there.
        EXPECT_EQ(back.settings, all_values()) << (saved_set ? "Wavecart_new.ini" : "Wavecart.ini");
    }
}

TEST(MainSettings, SpecialValuesOnReading) {
    // In the width lists a leading comma gets a 0 before it, and a pair of commas gets a 0
    // between, in one pass that goes on behind the replacement. "3,,,4," becomes "3,0,,4,": the
    // first pair is used up and the third comma has no partner left.
    struct Case {
        const char* name;
        std::string lines;
        std::string restart_text;
        // 1 needs the exact value "restart": the key matches in another case, the value does not.
        int restart_flag;
        // The number is read from the start of the text: " 1.5x" is taken as 1.5 and goes to the
        // even 2, 2.5 also goes to 2, and 99999 is outside 16 bits and gives 0.
        std::int16_t use_system_date_flag;
        std::int16_t disp_top_SSTab;
        std::string Rmks1_cfg_len;
    } cases[] = {
        {"as written", "restart=restart\r\nuse_system_date_flag=1\r\ndisp_top_SSTab=2\r\nRmks1_cfg_len=0,0,\r\n",
         "restart", 1, 1, 2, "0,0,"},
        {"restart in other case", "RESTART=Restart\r\n", "Restart", 0, 0, 0, ""},
        {"no restart key", "version=5.44\r\n", "", 0, 0, 0, ""},
        {"halves go to the even neighbour", "use_system_date_flag=2.5\r\ndisp_top_SSTab= 1.5x\r\n", "", 0, 2, 2, ""},
        {"not a number", "use_system_date_flag=abc\r\ndisp_top_SSTab=\r\n", "", 0, 0, 0, ""},
        {"outside 16 bits", "use_system_date_flag=99999\r\n", "", 0, 0, 0, ""},
        {"leading comma", "Rmks1_cfg_len=,5,\r\n", "", 0, 0, 0, "0,5,"},
        {"one pass over empty widths", "Rmks1_cfg_len=3,,,4,\r\n", "", 0, 0, 0, "3,0,,4,"},
        {"only commas", "Rmks1_cfg_len=,,\r\n", "", 0, 0, 0, "0,0,"},
    };
    for (const auto& c : cases) {
        Env e;
        write_file(e.tmp / "Wavecart.ini", "[wavecart.INI]\r\n" + c.lines);
        // Neither key is in the file, so both must come back empty; the section is there, though
        // written in another case, so no defaults are used.
        e.st.settings.Check16 = "1";
        e.st.settings.QSL_Q = "J";
        ini::ini_read(e.st);
        EXPECT_EQ(e.st.ini_state.restart_text, c.restart_text) << c.name;
        EXPECT_EQ(e.st.ini_state.restart_flag, c.restart_flag) << c.name;
        EXPECT_EQ(e.st.settings.use_system_date_flag, c.use_system_date_flag) << c.name;
        EXPECT_EQ(e.st.settings.disp_top_SSTab, c.disp_top_SSTab) << c.name;
        EXPECT_EQ(e.st.settings.Rmks1_cfg_len, c.Rmks1_cfg_len) << c.name;
        // A missing key reads as empty, over any earlier value.
        EXPECT_EQ(e.st.settings.Check16, "") << c.name;
        EXPECT_EQ(e.st.settings.QSL_Q, "") << c.name;
    }
}

TEST(MainSettings, WritingTrimsValuesAndNormalisesTheWidthListsInPlace) {
    Env e;
    e.st.settings.QSL_Q = "  Q ";
    e.st.settings.Rmks1_cfg_len = ",,";
    e.st.settings.mng_search_url = " host ";
    e.st.settings.exe_rec = " 7";
    e.st.settings.mode[0].mode_0_txt = " RTTY ";
    ini::ini_write(e.st);
    // Writing also changes the settings in memory: the width list is completed there as well as in
    // the file.
    EXPECT_EQ(e.st.settings.Rmks1_cfg_len, "0,0,");
    const std::string f = e.file("Wavecart.ini");
    EXPECT_NE(f.find("\r\nQSL_Q=Q\r\n"), std::string::npos);
    EXPECT_NE(f.find("\r\nRmks1_cfg_len=0,0,\r\n"), std::string::npos);
    // This value and exe_rec are written as they are, while QSL_Q and the mode text lose their
    // outer spaces.
    EXPECT_NE(f.find("\r\nmng_search_url= host \r\n"), std::string::npos);
    EXPECT_NE(f.find("\r\nexe_rec= 7\r\n"), std::string::npos);
    EXPECT_NE(f.find("\r\nmode_1_0_txt=RTTY\r\n"), std::string::npos);
    EXPECT_EQ(f.rfind("[Wavecart.ini]\r\nversion=5.44\r\nrestart=restart\r\n", 0), 0u);
}

TEST(MainSettings, RewritingAnOlderFileKeepsItsKeysInPlaceAndAddsNewOnesAtTheEnd) {
    Env e;
    write_file(e.tmp / "Wavecart_new.ini", "[Wavecart_new.ini]\r\nversion=5.30\r\nQSL_Q=J\r\n[Main]\r\nexe_rec=9\r\n");
    // The write takes its values from memory, so the file is read first; otherwise its J would be
    // lost.
    ini::ini_read_new(e.st);
    ini::ini_write_new(e.st);
    const std::string f = e.file("Wavecart_new.ini");
    // version gets its new value where it stands and QSL_Q keeps its line; keys the file lacked
    // follow in the section. A section it lacked follows after [Main].
    EXPECT_EQ(f.rfind("[Wavecart_new.ini]\r\nversion=5.44\r\nQSL_Q=J\r\nrestart=restart\r\nOption2=\r\n", 0), 0u);
    EXPECT_NE(f.find("mode_10_chk=\r\n[Main]\r\nexe_rec=9\r\n[sSetKnName]\r\n"), std::string::npos);
}

TEST(ModeTable, GoesToTheWorkingCopyWhicheverFileWasSelectedBefore) {
    Env e;
    e.st.settings.mode[2].mode_0_txt = "FT8";
    // The two smaller files are written first so that another file is selected when ini_write
    // starts; the mode lines must still go to Wavecart.ini. Index 2 is stored as mode_3, since the
    // keys count from 1.
    ini::ini_write_Zone_moji(e.st);
    ini::ini_write_cfg(e.st);
    ini::ini_write(e.st);
    EXPECT_EQ(e.st.ini_state.ini_path, e.tmp / "Wavecart.ini");
    EXPECT_NE(e.file("Wavecart.ini").find("[Wavecart.ini]"), std::string::npos);
    EXPECT_NE(e.file("Wavecart.ini").find("mode_3_0_txt=FT8"), std::string::npos);
    EXPECT_EQ(e.file("Wavecart_cfg.ini").find("mode_"), std::string::npos);

    // Cleared so that FT8 has to come back from the file.
    e.st.settings.mode[2].mode_0_txt.clear();
    ini::ini_read_cfg(e.st);
    ini::ini_read(e.st);
    EXPECT_EQ(e.st.settings.mode[2].mode_0_txt, "FT8");
}

TEST(TimeStamps, FileLayoutAndVersion) {
    Env e;
    e.st.settings.hamlog_hdb_dir_FileDateTime_QSO = " 2021/03/07 9:05:33 ";
    e.st.settings.mng_z_full_txt_dir_FileDateTime = "2020/01/02 3:04:05";
    // The two section names are set to see that writing the time stamps leaves them alone.
    e.st.ini_state.ini_section = "Wavecart.ini";
    e.st.ini_state.ini_section_cfg = "Wavecart_cfg.ini";
    ini::ini_write_fdt(e.st);
    EXPECT_EQ(e.file("Wavecart_fdt.ini"),
              "[Wavecart_fdt.ini]\r\nversion=5.44\r\n"
              "[Sansyou_files QSO]\r\nhamlog_hdb_dir_FileDateTime_QSO=2021/03/07 9:05:33\r\n"
              "hamlog_hdb_dir_FileBasis_QSO=\r\n"
              "[Sansyou_files QSL_sent]\r\nhamlog_hdb_dir_FileDateTime_QSL_sent=\r\n"
              "hamlog_hdb_dir_FileBasis_QSL_sent=\r\n"
              "[Sansyou_files QSL_rcvd]\r\nhamlog_hdb_dir_FileDateTime_QSL_rcvd=\r\n"
              "hamlog_hdb_dir_FileBasis_QSL_rcvd=\r\n"
              "[Sansyou_files_MNG]\r\nmng_z_full_txt_dir_FileDateTime=2020/01/02 3:04:05\r\n");
    EXPECT_EQ(e.st.ini_state.ini_section, "Wavecart.ini");
    EXPECT_EQ(e.st.ini_state.ini_section_cfg, "Wavecart_cfg.ini");
    ini::ini_read_fdt(e.st);
    EXPECT_EQ(e.st.ini_state.ini_version, "5.44");
    EXPECT_EQ(e.st.settings.hamlog_hdb_dir_FileDateTime_QSO, "2021/03/07 9:05:33");
}

TEST(ZoneText, SavedTrimmedAndSelectsItsSection) {
    Env e;
    e.st.ini_state.ini_section_cfg = "Wavecart_cfg.ini";
    e.st.settings.Zone_moji_save = "  JA1 ";
    ini::ini_write_Zone_moji(e.st);
    EXPECT_EQ(e.file("Wavecart_Zone_moji.ini"), "[Zone_moji]\r\nZone_moji_save=JA1\r\n");
    EXPECT_EQ(e.st.ini_state.ini_section_cfg, "Wavecart_Zone_moji.ini");
    // An empty text must overwrite the JA1 saved before, so the key is written with nothing after
    // the equals sign.
    e.st.settings.Zone_moji_save.clear();
    ini::ini_write_Zone_moji(e.st);
    EXPECT_EQ(e.file("Wavecart_Zone_moji.ini"), "[Zone_moji]\r\nZone_moji_save=\r\n");
    e.st.ini_state.ini_section_cfg = "Wavecart_cfg.ini";
    ini::ini_read_Zone_moji(e.st);
    EXPECT_EQ(e.st.ini_state.ini_section_cfg, "Wavecart_Zone_moji.ini");
}

TEST(BrokenFiles, EmptyOrMalformedFilesGiveTheirDefaultsWithATraceLine) {
    // No text at all, lines without a section, and a section of another name: in all three the
    // expected section is missing, so the readers fall back to their defaults.
    for (const std::string& content : {std::string{}, std::string("garbage\r\n=\r\n"), std::string("[Other]\r\nx=1\r\n")}) {
        Env e;
        write_file(e.tmp / "Wavecart_new.ini", content);
        write_file(e.tmp / "Wavecart_cfg.ini", content);
        write_file(e.tmp / "Wavecart_fdt.ini", content);
        write_file(e.tmp / "Wavecart_Zone_moji.ini", content);
        // Filled in so that a reader that did nothing would be noticed.
        e.st.settings.Zone_moji_save = "x";
        e.st.settings.hamlog_hdb_dir_FileDateTime_QSO = "x";

        ini::ini_read_new(e.st);
        EXPECT_EQ(e.st.settings.QSL_Q, "J");
        EXPECT_EQ(e.st.settings.Option4, "2");
        EXPECT_EQ(e.st.settings.End_date, "20210307");
        EXPECT_EQ(e.st.ini_state.ini_version, "");
        EXPECT_EQ(e.st.ini_state.restart_flag, 0);

        ini::ini_read_cfg(e.st);
        EXPECT_EQ(e.st.settings.log_dir, SJ("使用しない"));
        EXPECT_EQ(e.st.settings.No_QSL_moji, "_");
        EXPECT_EQ(e.st.settings.name_mas_use_flag, 1);

        ini::ini_read_fdt(e.st);
        EXPECT_EQ(e.st.settings.hamlog_hdb_dir_FileDateTime_QSO, "");
        ini::ini_read_Zone_moji(e.st);
        EXPECT_EQ(e.st.settings.Zone_moji_save, "");

        const std::string t = e.trace();
        for (const char* name : {"Wavecart_new.ini", "Wavecart_cfg.ini", "Wavecart_fdt.ini", "Wavecart_Zone_moji.ini"})
            EXPECT_NE(t.find(name + std::string(" : 空か読めない設定ファイルのため既定値を使います")), std::string::npos)
                << name;
        EXPECT_TRUE(e.ui.boxes.empty());
    }
}

// A settings file that cannot be written is shown once, by its name and the reason in
// Japanese; the file keeps what it held and the program goes on.
TEST(BrokenFiles, AFailedWriteIsShownOnceWithItsReason) {
    const struct {
        const char* name;
        // Brings about the failure. The fault hook returns an errno for the step that is to fail
        // and 0 to let a step through.
        std::function<void(Env&)> refuse;
        std::string reason;
    } cases[] = {
        {"a folder that is gone", [](Env& e) { e.st.strPath = e.tmp / "gone"; }, "書き込み先のフォルダがありません"},
        {"a full disk",
         [](Env&) {
             set_write_fault_hook([](WriteStep s, const fs::path&) { return s == WriteStep::Write ? ENOSPC : 0; });
         },
         "ディスクの空き容量が足りません"},
        {"a read-only folder",
         [](Env&) {
             // Failing at the rename comes after the new text was written aside; the file itself
             // must still hold the old one.
             set_write_fault_hook([](WriteStep s, const fs::path&) { return s == WriteStep::Rename ? EROFS : 0; });
         },
         "読み取り専用のドライブです"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Env e;
        write_file(e.tmp / "Wavecart_new.ini", "[Wavecart_new.ini]\r\nversion=5.30\r\n");
        c.refuse(e);
        e.ui.answer(vbOK);
        ini::ini_write_new(e.st);
        // The hook would outlive the test if it stayed set, so it is cleared before the ASSERT
        // below, which may return early.
        set_write_fault_hook({});
        // Built after refuse, which in the first case has moved strPath to the missing folder.
        const fs::path file = e.st.strPath / "Wavecart_new.ini";
        ASSERT_EQ(e.ui.boxes.size(), 1u);
        EXPECT_EQ(e.ui.boxes[0].title, "Wavecart");
        EXPECT_EQ(e.ui.boxes[0].icon, vbExclamation);
        EXPECT_EQ(e.ui.boxes[0].text, "ファイルに書き込めません。\r\n\r\n" + file.string() + "\r\n\r\n" + c.reason);
        EXPECT_NE(e.trace().find("書き込みエラー ：\u3000" + file.string() + " ：\u3000" + c.reason), std::string::npos);
        EXPECT_EQ(e.file("Wavecart_new.ini"), "[Wavecart_new.ini]\r\nversion=5.30\r\n");
    }
}

// With a full disk every settings save fails. One command (the outermost handler wrapper
// and the handlers it runs) tells each failing file once; the next command tells it again;
// a save outside any command is told by itself.
TEST(BrokenFiles, EachCommandTellsAFailingFileOnce) {
    Env e;
    set_write_fault_hook([](WriteStep s, const fs::path&) { return s == WriteStep::Write ? ENOSPC : 0; });
    // Six boxes are expected: three for the first command, whose inner handler repeats two files
    // in silence, one for the second, and two for the saves outside a command.
    for (int i = 0; i < 6; ++i) e.ui.answer(vbOK);
    guarded(e.st, "Private sub first_Click()", [&] {
        ini::ini_write_new(e.st);
        ini::ini_write(e.st);
        guarded(e.st, "Private sub inner()", [&] {
            ini::ini_write_new(e.st);
            ini::ini_write(e.st);
        });
        ini::ini_write_fdt(e.st);
        ini::ini_write(e.st);
    });
    guarded(e.st, "Private sub second_Click()", [&] {
        ini::ini_write_new(e.st);
        ini::ini_write_new(e.st);
    });
    ini::ini_write_new(e.st);
    ini::ini_write_new(e.st);
    set_write_fault_hook({});
    std::vector<std::string> told;
    for (const auto& b : e.ui.boxes) {
        // The path is the last part of the text with a slash, so the file name runs from behind
        // the last slash to the next carriage return.
        const size_t at = b.text.rfind('/');
        told.push_back(b.text.substr(at + 1, b.text.find('\r', at) - at - 1));
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Wavecart_new.ini", "Wavecart.ini", "Wavecart_fdt.ini", "Wavecart_new.ini",
                                              "Wavecart_new.ini", "Wavecart_new.ini"}));
}

}  // namespace
