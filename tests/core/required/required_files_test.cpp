// The required-file checks on a prepared program folder, with windows that record what they
// were asked to do: which files count as there (without regard to case), what each message
// says and what each answer leads to. Also the rules of the settings window's path fields.
#include "core/run/required_files.h"

#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/run/startup.h"
#include "core/settings/ini.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::ScriptedUi;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// A program folder with every required file, and windows that record their calls.
struct Env {
    // The order of the members matters: st is built on ui, which therefore has to exist first and
    // outlive it.
    TempDir tmp;
    ScriptedUi ui;
    AppState st{ui};
    // Window calls in the order they came. The tests compare the whole list, so an extra or
    // missing call fails as much as a wrong order.
    std::vector<std::string> calls;
    fs::path P;
    std::string Pt;  // the folder as the settings write it, with "/" at the end

    Env() {
        // Gives an absolute path without symbolic links, as the expected messages are put together
        // from this text.
        P = fs::canonical(tmp.path());
        Pt = dir_text(P);
        // The logbook database under Hamlog is not among these files; tests that need it put it
        // there themselves.
        for (const char* f : {"name_mas.txt", "qth_mas.txt", "Wavecart_Rireki.cfg", "cont_name_zlo.cfg", "dxcc_mas.txt",
                              "MNG_Wavecart_full.txt", "Wavecart.rmk1", "Wavecart.rmk2", "cty.dat", "z/ARDX.DAT",
                              "z/ARRL10.DAT", "Prov/EA_prov.mas"})
            put(f);
        // Joining an empty name puts a separator at the end of the path, which marks it as a
        // folder.
        st.strPath = P / "";
        st.data_path = st.strPath;
        st.drive_path = P / "Work" / "";
        st.dxcc_mas_file = P / "dxcc_mas.txt";
        st.prov_mas_path = P / "Prov" / "";
        Settings& s = st.settings;
        s.name_mas_dir = s.qth_mas_dir = Pt;
        s.mng_z_full_txt_dir = Pt + "MNG_Wavecart_full.txt";
        // The other data files of the contest logger are looked for here, apart from the program
        // folder; messages about them name this folder.
        s.zlog_dat_dir = Pt + "z/";
        s.hamlog_hdb_dir = s.hamlog_hdb_2_dir = Pt + "Hamlog/Hamlog.hdb";
        s.Prov_mas_dat_dir = Pt + "Prov/";
        // Start with the internet option off. This decides what get_need_files1 offers: a restart,
        // or with "OK" the download window.
        s.inet_flag = "NO";
        // The recorders keep the address of this Env and a pointer to the name. An Env must
        // therefore stay where it was built and not be copied or moved, and the names must be
        // string literals.
        auto rec = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        Windows& w = st.windows;
        w.show_read_master = rec("show_read_master");
        w.show_frmConfig = rec("show_frmConfig");
        w.show_Wavecart = rec("show_Wavecart");
        w.unload_read_master = rec("unload_read_master");
        w.unload_Wavecart = rec("unload_Wavecart");
        w.disp_hdb_name = rec("disp_hdb_name");
        w.mark_hdb_missing = rec("mark_hdb_missing");
        w.chk_disp_top_sstab = rec("chk_disp_top_sstab");
        w.set_Option5 = rec("set_Option5");
        w.set_prov_same_dir = rec("set_prov_same_dir");
        w.show_frmDownLoad_needed = rec("show_frmDownLoad_needed");
    }
    // The tests depend on the file being there, not on what it holds. A name may contain a
    // subfolder.
    void put(const std::string& name) { write_file(P / name, "x\r\n"); }
    // Removing a file that is not there is no error, so a mistyped name would go unnoticed and
    // leave the real file in place.
    void remove(const std::string& name) { fs::remove(P / name); }
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
};

using Calls = std::vector<std::string>;

// ---------------------------------------------------------------- masters and history files

TEST(MasterFiles, AMasterFolderThatIsNotUsedIsNotLookedIn) {
    // A setting counts as not used when it is empty, blank or holds the words 使用しない, which are in
    // CP932 like the other settings. Both files are gone, so looking for either one would bring up
    // a box.
    for (const std::string& not_used : {std::string(), std::string("   "), SJ("使用しない")}) {
        Env e;
        e.remove("name_mas.txt");
        e.remove("qth_mas.txt");
        e.st.settings.name_mas_dir = e.st.settings.qth_mas_dir = not_used;
        Main2_bas_1(e.st);
        EXPECT_TRUE(e.ui.boxes.empty());
        EXPECT_FALSE(e.ui.ended);
    }
}

TEST(MasterFiles, TheFirstMissingFileAloneIsNamedAndTheProgramEnds) {
    Env e;
    e.remove("Wavecart_Rireki.cfg");
    e.remove("cont_name_zlo.cfg");
    // Answers are given before the call, as the box is shown and answered while the check runs.
    e.ui.answer(vbOK);
    EXPECT_THROW(Main2_bas_1(e.st), ProgramEnded);
    // Two files are missing but there is one box: this check stops at the first, unlike the
    // reference files below, which are collected into one message.
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    // The file name stands in the title, in full-width letters, and not in the text of the box.
    EXPECT_EQ(e.ui.boxes[0].title, "\u3000\u3000Wavecart_Ｒｉｒｅｋｉ．ｃｆｇ\u3000がありません。");
    EXPECT_EQ(e.ui.boxes[0].buttons, vbOKOnly);
    EXPECT_EQ(e.ui.boxes[0].icon, vbCritical);
    EXPECT_TRUE(e.calls.empty()) << "no window is unloaded: the program ends at once";
}

TEST(MasterFiles, NamesAreComparedWithoutRegardToCase) {
    Env e;
    // The exact names must be gone first. On a file system that tells the cases apart both
    // spellings could exist side by side, and the old one would satisfy the check.
    for (const char* f : {"name_mas.txt", "Wavecart_Rireki.cfg", "dxcc_mas.txt"}) e.remove(f);
    for (const char* f : {"NAME_MAS.TXT", "wavecart_rireki.CFG", "DXCC_MAS.TXT"}) e.put(f);
    Main2_bas_1(e.st);
    EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(MasterFiles, AFolderNamedWithTheWaveDashTypedOnLinuxIsFoundThroughItsSetting) {
    Env e;
    const fs::path Q = e.P / "ハム〜ホーム";
    for (const char* f : {"name_mas.txt", "qth_mas.txt", "mng/MNG_Wavecart_full.txt"}) e.put("ハム〜ホーム/" + std::string(f));
    // The settings hold the folder in CP932, which reads back as ハム～ホーム.
    e.st.settings.name_mas_dir = e.st.settings.qth_mas_dir = utf8_to_cp932(dir_text(Q));
    e.st.settings.mng_z_full_txt_dir = utf8_to_cp932(path_text(Q / "mng" / "MNG_Wavecart_full.txt"));
    // Without the copies in the program folder, the files can be found only through the settings.
    e.remove("name_mas.txt");
    e.remove("qth_mas.txt");
    e.remove("MNG_Wavecart_full.txt");
    Main2_bas_1(e.st);
    EXPECT_TRUE(e.ui.boxes.empty());
    // 0 means that no reference file is missing. The manager list comes from the setting; the two
    // rmk files still lie in the program folder.
    EXPECT_EQ(file_Chk_con_name(e.st), 0);
    EXPECT_TRUE(e.ui.boxes.empty());
}

// ---------------------------------------------------------------- reference files

TEST(ReferenceFiles, FoundWithoutRegardToCase) {
    Env e;
    for (const char* f : {"MNG_Wavecart_full.txt", "Wavecart.rmk1", "Wavecart.rmk2"}) e.remove(f);
    for (const char* f : {"mng_wavecart_full.TXT", "WAVECART.RMK1", "wavecart.Rmk2"}) e.put(f);
    EXPECT_EQ(file_Chk_con_name(e.st), 0);
    EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(ReferenceFiles, TheManagerListIsTheFileTheSettingNames) {
    Env e;
    e.remove("MNG_Wavecart_full.txt");
    e.put("mng/MyManagers.txt");
    // This setting names the file itself, while the settings for the masters name a folder.
    e.st.settings.mng_z_full_txt_dir = utf8_to_cp932(e.Pt + "mng/MyManagers.txt");
    EXPECT_EQ(file_Chk_con_name(e.st), 0) << "a list under its own name is there";

    e.remove("mng/MyManagers.txt");
    // A list under the usual name in the right folder does not count once the setting asks for
    // another name.
    e.put("mng/MNG_Wavecart_full.TXT");
    e.ui.answer(vbRetry);
    // Retry closes both windows, opens the settings window and returns 1, so that the caller stops
    // and the user can correct the path.
    EXPECT_EQ(file_Chk_con_name(e.st), 1);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    // The folder shown is the one from the setting, mng/, and not the program folder.
    EXPECT_EQ(e.ui.boxes[0].text, "[  MyManagers.txt  ]  がありません。\r\n" + e.Pt +
                                      "mng/\u3000に ｃｏｐｙ して下さい。\r\n\r\n\r\n\r\n"
                                      "必要なら所在を［ 環境設定 ］にて変更して下さい。");
    EXPECT_EQ(e.ui.boxes[0].title, "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。");
    EXPECT_EQ(e.ui.boxes[0].buttons, vbRetryCancel);
    EXPECT_EQ(e.ui.boxes[0].icon, vbCritical);
    EXPECT_EQ(e.calls, (Calls{"unload_Wavecart", "unload_read_master", "show_frmConfig"}));
}

TEST(ReferenceFiles, CancelEndsTheProgramWithoutTheSettingsWindow) {
    Env e;
    e.remove("Wavecart.rmk1");
    e.remove("Wavecart.rmk2");
    e.ui.answer(vbCancel);
    EXPECT_THROW(file_Chk_con_name(e.st), ProgramEnded);
    // Both missing files share one box, each with the folder it belongs in.
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    EXPECT_EQ(e.ui.boxes[0].text, "[  Wavecart.rmk1  ]  がありません。\r\n" + e.Pt +
                                      "\u3000に ｃｏｐｙ して下さい。\r\n\r\n"
                                      "[  Wavecart.rmk2  ]  がありません。\r\n" +
                                      e.Pt + "\u3000に ｃｏｐｙ して下さい。\r\n\r\n\r\n\r\n"
                                      "必要なら所在を［ 環境設定 ］にて変更して下さい。");
    // Cancel ends the program after closing the main window; compare Retry, which goes on to
    // unload_read_master and show_frmConfig.
    EXPECT_EQ(e.calls, (Calls{"unload_Wavecart"}));
}

// ---------------------------------------------------------------- logbook database

TEST(LogbookDatabase, TheCompanionIsTheDatabaseNameWithMst) {
    // The extension is recognised in any letter case, and the new one is written in small letters
    // while the rest of the name stays. A name with another extension comes back unchanged, so it
    // yields no companion.
    EXPECT_EQ(mst_path_of("/a/Hamlog.hdb"), fs::path("/a/Hamlog.mst"));
    EXPECT_EQ(mst_path_of("/a/LOG.HDB"), fs::path("/a/LOG.mst"));
    EXPECT_EQ(mst_path_of("/x.hdb.d/Log.Hdb"), fs::path("/x.hdb.d/Log.mst")) << "only the extension is replaced";
    EXPECT_EQ(mst_path_of("/a/log.dat"), fs::path("/a/log.dat"));
}

TEST(LogbookDatabase, AMissingDatabaseOrCompanionIsMarked) {
    struct Case {
        const char* db;                   // the setting, under the program folder
        std::vector<const char*> files;   // what lies there
        bool marked;
    };
    // Both files must be there, in any letter case, or the database is marked. A setting that does
    // not end in .hdb is not checked at all, so log.dat is left unmarked although nothing lies
    // there.
    const Case cases[] = {
        {"Hamlog/Hamlog.hdb", {"Hamlog/Hamlog.hdb", "Hamlog/Hamlog.mst"}, false},
        {"Hamlog/Hamlog.hdb", {"Hamlog/Hamlog.hdb"}, true},
        {"Hamlog/Hamlog.hdb", {"Hamlog/Hamlog.mst"}, true},
        {"Hamlog/Hamlog.hdb", {}, true},
        {"Hamlog/Hamlog.hdb", {"Hamlog/HAMLOG.HDB", "Hamlog/hamlog.MST"}, false},
        {"Hamlog/LOG.HDB", {"Hamlog/LOG.HDB", "Hamlog/log.mst"}, false},
        {"Hamlog/LOG.HDB", {"Hamlog/LOG.HDB"}, true},  // the companion is looked for, not the database twice
        {"Hamlog/log.dat", {}, false},                 // not a logbook database name
    };
    for (const auto& c : cases) {
        Env e;
        SCOPED_TRACE(c.db);
        for (const char* f : c.files) e.put(f);
        e.st.settings.hamlog_hdb_dir = utf8_to_cp932(e.Pt + c.db);
        file_Chk_use_file_2(e.st);
        // Asks whether the mark was made, not how many times.
        EXPECT_EQ(e.count("mark_hdb_missing") > 0, c.marked);
        ASSERT_FALSE(e.calls.empty());
        // The name is shown last whether or not the database was marked, and a missing database
        // brings up no box: unlike the masters, it does not stop the program.
        EXPECT_EQ(e.calls.back(), "disp_hdb_name");
        EXPECT_TRUE(e.ui.boxes.empty());
    }
}

// ---------------------------------------------------------------- contest logger's files

TEST(NeedFiles, OnlyTheMissingFileIsListed) {
    Env e;
    e.remove("z/ARRL10.DAT");
    e.ui.answer(vbNo);
    // With the internet option off the program ends after either answer; No closes the main window
    // first and leaves the settings alone.
    EXPECT_THROW(get_need_files1(e.st), ProgramEnded);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    // An entry names the file and the folder it belongs in and ends with three line ends; a fourth
    // closes the list.
    const std::string list = "arrl10 ．dat が有りません。\r\n" + e.Pt + "z/\u3000にコピーして下さい。\r\n\r\n\r\n\r\n";
    EXPECT_EQ(e.ui.boxes[0].text,
              list +
                  "後で自分で入手してから必要フォルダにコピー下さい。\r\n\r\n"
                  "常時接続しているインターネット環境があるようでしたら\r\n\r\n"
                  "Ｗａｖｅｃａｒｔ．ｅｘｅを再起動して、「環境設定」画面にて\r\n\r\n"
                  "「ＭＮＧ検索する為の常時接続しているインターネット環境がある」を\r\n\r\n"
                  "クリックしてレ点を付けて下さい。\r\n\r\n"
                  "「ダウンロード」画面から入手することも出来ます。\r\n\r\n\r\n"
                  "「は\u3000い」\u3000：\u3000再起動してからダウンロードする。\r\n\r\n"
                  "「いいえ」\u3000：\u3000後で自分でダウンロードする。\r\n\r\n");
    EXPECT_EQ(e.ui.boxes[0].title, "\u3000\u3000下記の必要なファイルがありません！");
    EXPECT_EQ(e.ui.boxes[0].buttons, vbYesNo);
    EXPECT_EQ(e.ui.boxes[0].icon, vbCritical);
    EXPECT_EQ(e.calls, (Calls{"unload_Wavecart"}));
}

TEST(NeedFiles, YesWithoutInternetTurnsTheOptionOnForTheNextStart) {
    Env e;
    e.remove("cty.dat");
    e.ui.answer(vbYes);
    EXPECT_THROW(get_need_files1(e.st), ProgramEnded);
    // Yes changes the setting in memory and also writes it to the settings file, as the program
    // ends right after and the next start has to find it there.
    EXPECT_EQ(e.st.settings.inet_flag, "OK");
    const std::string cfg = read_file(e.P / "Wavecart_cfg.ini");
    // The line ends on both sides make sure that this is a whole line and not the tail of a longer
    // key or value.
    EXPECT_NE(cfg.find("\r\ninet_flag=OK\r\n"), std::string::npos) << cfg;
    EXPECT_TRUE(e.calls.empty());
}

TEST(NeedFiles, WithInternetYesOpensTheDownloadWindow) {
    Env e;
    e.st.settings.inet_flag = "OK";
    e.remove("cty.dat");
    e.remove("z/ARDX.DAT");
    e.ui.answer(vbYes);
    // The result 2 says that the download window was opened. The program goes on, so no window is
    // unloaded.
    EXPECT_EQ(get_need_files1(e.st), 2);
    ASSERT_EQ(e.ui.boxes.size(), 1u);
    // Files are listed in a fixed order, cty before ardx. The advice about the internet option is
    // left out, since the option is already on.
    EXPECT_EQ(e.ui.boxes[0].text, "cty ．dat が有りません。\r\n" + e.Pt + "\u3000にコピーして下さい。\r\n\r\n\r\n" +
                                      "ardx ．dat が有りません。\r\n" + e.Pt + "z/\u3000にコピーして下さい。\r\n\r\n\r\n\r\n" +
                                      "「は\u3000い」\u3000：\u3000今直ぐにここからダウンロードする。\r\n\r\n"
                                      "「いいえ」\u3000：\u3000後で自分でダウンロードする。\r\n\r\n");
    EXPECT_EQ(e.calls, (Calls{"show_frmDownLoad_needed"}));
    EXPECT_FALSE(e.ui.ended);
}

// The country file has one folder, the program folder, for the check as for the conversion
// and the download: a copy in the zLog data folder does not count.
TEST(NeedFiles, TheCountryFileIsLookedForInTheProgramFolderOnly) {
    Env e;
    EXPECT_EQ(cty_dat_folder(e.st), e.st.strPath);
    // The file now lies beside the other data files, where a search of that folder would find it,
    // and must still count as missing.
    fs::rename(e.P / "cty.dat", e.P / "z" / "CTY.DAT");
    EXPECT_EQ(missing_zlog_data_files(e.st).count, 1);
    // Back in the program folder under a name in capitals: the letter case does not matter, the
    // folder does.
    fs::rename(e.P / "z" / "CTY.DAT", e.P / "CTY.DAT");
    EXPECT_EQ(missing_zlog_data_files(e.st).count, 0);
}

// ---------------------------------------------------------------- the second start-up step

TEST(SecondStep, AllFilesThereBringsUpTheMainWindow) {
    Env e;
    // With the database and its companion in place, no mark_hdb_missing comes between the expected
    // calls.
    e.put("Hamlog/Hamlog.hdb");
    e.put("Hamlog/Hamlog.mst");
    Main2_bas_2(e.st);
    EXPECT_EQ(e.calls, (Calls{"disp_hdb_name", "disp_hdb_name", "show_Wavecart", "chk_disp_top_sstab", "set_Option5",
                              "set_prov_same_dir"}));
    // The Env's Prov_mas_dat_dir and prov_mas_path name the same folder, which sets the flag.
    EXPECT_EQ(e.st.prov.prov_same_dir_flag, 1);
    EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(SecondStep, AMissingReferenceFileStopsBeforeTheMainWindow) {
    Env e;
    e.remove("Wavecart.rmk2");
    e.st.settings.Prov_mas_dat_dir = utf8_to_cp932(e.Pt + "prov/");  // another folder: the letter case counts
    e.ui.answer(vbRetry);
    // Retry does not throw, so it is the result of the reference check that has to keep the main
    // window from being shown.
    Main2_bas_2(e.st);
    EXPECT_EQ(std::count(e.calls.begin(), e.calls.end(), "show_Wavecart"), 0);
    EXPECT_EQ(e.count("show_frmConfig"), 1);
    EXPECT_EQ(e.st.prov.prov_same_dir_flag, 0);
}

TEST(SecondStep, OnceTheMainWindowWasLoadedOnlyTheDateIsSet) {
    Env e;
    e.remove("Wavecart.rmk1");
    // With this flag set the file checks are skipped, so the missing Wavecart.rmk1 brings up no
    // box.
    e.st.main.main_loaded_flag = 1;
    Main2_bas_2(e.st);
    EXPECT_TRUE(e.calls.empty());
    EXPECT_TRUE(e.ui.boxes.empty());
}

TEST(SecondStep, TheReferencePeriodEndsTodayOrAsStored) {
    // Fixes the clock for the whole process, so "today" is 20240609 in the cases below.
    set_now(DateTime{2024, 6, 9, 12, 0, 0});
    struct Case {
        int always_today;
        std::string stored;
        std::string end, ref;
    };
    // The flag overrides a stored date with today. Without it a stored date is kept and loses its
    // separators, 2020/01-05 becoming 20200105, and ref_end_date stays empty. An empty stored date
    // gives today in both fields.
    for (const auto& c : {Case{1, "20200105", "20240609", "20240609"}, Case{0, "2020/01-05", "20200105", ""},
                          Case{0, "", "20240609", "20240609"}}) {
        Env e;
        e.st.settings.use_system_date_flag = static_cast<std::int16_t>(c.always_today);
        e.st.settings.End_date = c.stored;
        // Keeps the run to the date step, so the files in the folder play no part.
        e.st.main.main_loaded_flag = 1;
        Main2_bas_2(e.st);
        EXPECT_EQ(e.st.settings.End_date, c.end) << c.stored;
        EXPECT_EQ(e.st.main.ref_end_date, c.ref) << c.stored;
    }
    // Gives the real clock back; later tests in this process would otherwise still see 2024.
    set_now(std::nullopt);
}

// ---------------------------------------------------------------- settings window rules

TEST(FieldRules, AFilePatternFindsOnlyOrdinaryVisibleFiles) {
    TempDir tmp;
    const std::string T = dir_text(fs::canonical(tmp.path()));
    write_file(tmp / "logs/A.LOG", "x");
    write_file(tmp / "hidden/.x.log", "x");
    fs::create_directories(tmp / "empty");
    // sub.log is a folder with the name of a file: it fits the pattern but must not count as
    // found.
    fs::create_directories(tmp / "dirs/sub.log");
    struct Case {
        std::string text;
        bool found;
    };
    for (const auto& c : {Case{T + "logs/", true}, Case{T + "logs/a.log", true}, Case{T + "logs/*.log", true},
                          Case{T + "logs/?.Log", true}, Case{T + "logs/??.log", false}, Case{T + "logs", false},
                          Case{T + "empty/", false}, Case{T + "hidden/", false}, Case{T + "hidden/.x.log", false},
                          Case{T + "dirs/", false}, Case{T + "dirs/sub.log", false}, Case{T + "missing/", false},
                          Case{"", false}}) {
        EXPECT_EQ(pattern_finds_file(c.text), c.found) << c.text;
    }
}

TEST(FieldRules, EachKindOfFieldPassesByItsRule) {
    TempDir tmp;
    const std::string T = dir_text(fs::canonical(tmp.path()));
    write_file(tmp / "a.hdb", "x");
    const fs::path here = fs::current_path();
    // Makes the bare name a.hdb point to a real file, so that the case below fails by the rule and
    // not because the file is missing.
    fs::current_path(tmp.path());
    struct Case {
        FieldRule rule;
        std::string text;
        bool passes;
    };
    // kNotBlank looks at the text alone, so a folder that does not exist passes. The other two
    // look for a file, and kFileFoundInFolder also wants a folder in the text; a folder by itself
    // passes when a file lies in it.
    for (const auto& c : {Case{FieldRule::kNotBlank, "/no/such/folder/", true}, Case{FieldRule::kNotBlank, " ", false},
                          Case{FieldRule::kNotBlank, "", false}, Case{FieldRule::kFileFound, T + "a.hdb", true},
                          Case{FieldRule::kFileFound, T + "b.hdb", false}, Case{FieldRule::kFileFound, "  ", false},
                          Case{FieldRule::kFileFoundInFolder, T + "a.hdb", true},
                          // a bare file name fails even when the current folder holds it
                          Case{FieldRule::kFileFoundInFolder, "a.hdb", false},
                          Case{FieldRule::kFileFoundInFolder, T, true}}) {
        EXPECT_EQ(field_passes(c.rule, c.text), c.passes) << c.text;
    }
    // The current folder belongs to the whole process, so it is put back before the temporary
    // folder is removed. The loop uses EXPECT, which lets a failed case still reach this line.
    fs::current_path(here);
}

TEST(FieldRules, MarksAndPickedFolders) {
    // Takes the first character after leading blanks and turns a full-width letter into its ASCII
    // form without changing its case. Other characters come back whole, all three UTF-8 bytes of
    // あ. Blank or empty text gives an empty mark.
    EXPECT_EQ(first_mark_character("ｎ"), "n");
    EXPECT_EQ(first_mark_character("Ｎ"), "N");
    EXPECT_EQ(first_mark_character("  Xy"), "X");
    EXPECT_EQ(first_mark_character("あい"), "あ");
    EXPECT_EQ(first_mark_character("   "), "");
    EXPECT_EQ(first_mark_character(""), "");

    // The text is cut after its last "/", which stays, and blanks around the path are dropped.
    EXPECT_EQ(picked_folder("/home/op/zLog/CTY.DAT"), "/home/op/zLog/");
    EXPECT_EQ(picked_folder(" /a/b.dat "), "/a/");
    // A long folder is kept whole.
    const std::string deep = "/" + std::string(150, 'd') + "/ログ/" + std::string(40, 'e') + "/";
    // The folder is 200 bytes long in UTF-8, with Japanese in the middle, so a fixed length limit
    // or a cut inside a character would show.
    EXPECT_EQ(picked_folder(deep + "x.zlo"), deep);
}

}  // namespace
