// The starter program folder: scripts/lay-program-folder.sh lays data/, the country file and
// a configuration into a folder, and the program must find there every file it needs to
// open its main window, each in its own format.
#include "core/frame/bytes.h"
#include "core/frame/codepage.h"
#include "core/frame/paths.h"
#include "core/run/app_state.h"
#include "core/settings/remarks_history.h"
#include "tests/support/files.h"
#include "tests/support/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace wavecart;
using wavecart::test::read_file;
using wavecart::test::TempDir;
using wavecart::test::write_file;

namespace {

// The country file installed on the system. The laid cty.dat must equal it byte for byte, and the
// entity test takes its list of expected prefixes from it, so these tests need it to be present.
const fs::path kSystemCty = "/usr/share/hamradio-files/cty.dat";

// Goes two levels up from the fixtures folder. A slash at the end of the macro would use up one of
// the two steps.
fs::path source_root() { return fs::path(WAVECART_TEST_FIXTURES).parent_path().parent_path(); }

// Runs the lay script through the shell and returns the raw status of std::system, which callers
// compare with 0 only. The single quotes keep a path with blanks in one piece.
int lay(const fs::path& dest) {
    const std::string cmd = "bash '" + (source_root() / "scripts" / "lay-program-folder.sh").string() +
                            "' '" + dest.string() + "'";
    return std::system(cmd.c_str());
}

// Lines of a text whose every line ends with CR LF; a bare CR or LF fails the test.
std::vector<std::string> crlf_lines(const std::string& bytes, const std::string& what) {
    // The returned lines carry no line ends. An empty text gives no lines, and the final CR LF
    // does not open another one: "a\r\nb\r\n" gives two.
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            // This failure does not stop the test, so the unfinished rest is still handed back as
            // a line and the caller can go on checking.
            ADD_FAILURE() << what << ": last line has no CR LF";
            lines.push_back(bytes.substr(start));
            break;
        }
        std::string line = bytes.substr(start, end - start);
        // The search stops at the first CR LF pair, so a CR or LF still inside the piece stands
        // alone: "a\nb\r\n" arrives here as "a\nb".
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << what << ": bare CR or LF in line "
                                                                  << lines.size() + 1;
        lines.push_back(std::move(line));
        start = end + 2;
    }
    return lines;
}

std::vector<std::string> lines_of(const fs::path& p) { return crlf_lines(read_file(p), p.filename().string()); }

// Empty fields are kept: "a,,b" gives three fields, "a," gives two, and an empty text gives one
// empty field. The exact field counts checked below rely on this, and the result has at least one
// element.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

// Converts to UTF-8 and back; bytes that do not survive the round trip unchanged make the text
// fail.
bool is_cp932(const std::string& bytes) { return utf8_to_cp932(cp932_to_utf8(bytes)) == bytes; }

// Every starter file of data/, as a path relative to data/.
std::vector<fs::path> starter_files() {
    std::vector<fs::path> files;
    const fs::path data = source_root() / "data";
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests only the start of the name. It respects case, so README
        // files are left out while the user's Readme.txt stays in the list.
        if (e.is_regular_file() && name.rfind("README", 0) != 0 && name[0] != '.')
            files.push_back(fs::relative(e.path(), data));
    }
    return files;
}

// One folder laid for the whole suite; the tests only read it.
class StarterFolder : public testing::Test {
protected:
    static void SetUpTestSuite() {
        tmp_ = std::make_unique<TempDir>();
        ASSERT_EQ(lay(tmp_->path()), 0);
        // Links in the path are resolved here because the configuration is later compared with
        // this folder as text, and it is expected to hold the resolved path.
        folder_ = fs::canonical(tmp_->path());
        // Fills both views of the configuration: keys_ keeps the order of the lines and would show
        // a key written twice, cfg_ gives the value by key. The section heading has no "=" and is
        // passed over; a value may itself contain "=", since the cut is at the first one.
        for (const auto& line : lines_of(folder_ / "Wavecart_cfg.ini")) {
            const size_t eq = line.find('=');
            if (eq == std::string::npos) continue;
            keys_.push_back(line.substr(0, eq));
            cfg_[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    // Without this the static pointer would hold the TempDir until the program exits.
    static void TearDownTestSuite() { tmp_.reset(); }

    // Names such as "Prov/" are joined to this text directly, so it has to end with a separator.
    static std::string P() { return dir_text(folder_); }

    static inline std::unique_ptr<TempDir> tmp_;
    static inline fs::path folder_;
    static inline std::vector<std::string> keys_;
    // Looking up an absent key with [] adds it with an empty value, so a missing setting shows up
    // as "" in a comparison. That the keys exist is checked through keys_.
    static inline std::map<std::string, std::string> cfg_;
};

TEST_F(StarterFolder, LaysEveryStarterFileUnchangedAsShiftJisWithCrLf) {
    const auto files = starter_files();
    // The loop below would pass on an empty list; this lower bound makes sure that there is
    // something to compare.
    ASSERT_GE(files.size(), 13u);
    for (const auto& rel : files) {
        SCOPED_TRACE(rel.string());
        const std::string laid = read_file(folder_ / rel);
        EXPECT_EQ(laid, read_file(source_root() / "data" / rel));
        EXPECT_TRUE(is_cp932(laid));
        EXPECT_FALSE(crlf_lines(laid, rel.string()).empty());
    }
    const std::string cfg = read_file(folder_ / "Wavecart_cfg.ini");
    EXPECT_TRUE(is_cp932(cfg));
    // Called for the line end checks inside it; the lines themselves are not needed here.
    crlf_lines(cfg, "Wavecart_cfg.ini");
    EXPECT_EQ(read_file(folder_ / "cty.dat"), read_file(kSystemCty));
}

TEST_F(StarterFolder, ConfigurationHoldsThisFolderAndPassesTheStartGates) {
    const auto lines = lines_of(folder_ / "Wavecart_cfg.ini");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "[Wavecart_cfg.ini]");
    const std::vector<std::string> order = {
        "version", "zlog_dat_dir", "name_mas_dir", "qth_mas_dir", "mng_z_full_txt_dir", "hamlog_hdb_dir",
        "hamlog_hdb_2_dir", "zlo_dir", "all_dir", "log_dir", "Prov_mas_dat_dir", "No_QSL_moji",
        "No_QSL_moji_set_flag", "buro_QSL_moji", "inet_flag", "mng_search_url", "DXCC_mas_txt_55_use"};
    // Compares the whole sequence, so an added, missing, doubled or moved key fails. A new setting
    // has to be entered in this list at its place.
    EXPECT_EQ(keys_, order);
    EXPECT_EQ(cfg_["version"], "5.44");

    // Not one of the nine path settings may be empty, or start-up opens the settings window.
    for (const char* key : {"zlog_dat_dir", "name_mas_dir", "mng_z_full_txt_dir", "hamlog_hdb_dir",
                            "hamlog_hdb_2_dir", "zlo_dir", "all_dir", "log_dir", "Prov_mas_dat_dir"})
        EXPECT_FALSE(cfg_[key].empty()) << key;

    EXPECT_EQ(cfg_["zlog_dat_dir"], P());
    EXPECT_EQ(cfg_["name_mas_dir"], P());
    EXPECT_EQ(cfg_["qth_mas_dir"], P());
    // This setting names a file, while those around it name folders. The next test therefore takes
    // the folder part out of it before searching.
    EXPECT_EQ(cfg_["mng_z_full_txt_dir"], P() + "MNG_Wavecart_full.txt");
    EXPECT_EQ(cfg_["zlo_dir"], P() + "Logs/");
    EXPECT_EQ(cfg_["all_dir"], P() + "Logs/");
    EXPECT_TRUE(fs::is_directory(folder_ / "Logs"));
    EXPECT_EQ(cfg_["log_dir"], SJ("使用しない"));
    // The same text as the program's own province folder, so one button serves both kinds.
    EXPECT_EQ(cfg_["Prov_mas_dat_dir"], P() + "Prov/");
    EXPECT_EQ(cfg_["No_QSL_moji"], "N");
    EXPECT_EQ(cfg_["No_QSL_moji_set_flag"], "1");
    EXPECT_EQ(cfg_["buro_QSL_moji"], "N");
    EXPECT_EQ(cfg_["inet_flag"], "NO");
    EXPECT_EQ(cfg_["DXCC_mas_txt_55_use"], "No");
}

TEST_F(StarterFolder, RequiredFilesAreFoundWhereTheConfigurationPoints) {
    struct Need {
        std::string folder;
        const char* name;
    };
    const std::string mng_dir = GetPathPart(cfg_["mng_z_full_txt_dir"], 1);
    // Names are given in mixed spellings on purpose of the search: both dxcc_mas.txt and
    // DXCC_MAS.TXT must lead to a file, as must ardx.dat, which the folder holds as ARDX.DAT. Most
    // folders come from the configuration or P(), so a wrong path setting fails here too.
    const std::vector<Need> needs = {
        {cfg_["name_mas_dir"], "name_mas.txt"}, {cfg_["qth_mas_dir"], "qth_mas.txt"},
        {P(), "Wavecart_Rireki.cfg"},           {P(), "cont_name_zlo.cfg"},
        {P(), "dxcc_mas.txt"},                  {P(), "DXCC_MAS.TXT"},
        {mng_dir, "MNG_Wavecart_full.TXT"},     {P(), "Wavecart.rmk1"},
        {P(), "Wavecart.rmk2"},                 {cfg_["zlog_dat_dir"], "ardx.dat"},
        {cfg_["zlog_dat_dir"], "arrl10.dat"},
        {P(), "cty.dat"},                       {P(), "cty_conv.txt"},
        {P() + "Prov/", "EA_prov.mas"},
    };
    for (const auto& n : needs) {
        auto found = find_nocase(n.folder, n.name);
        EXPECT_TRUE(found && fs::is_regular_file(*found)) << n.folder << n.name;
    }

    // The logbook database is absent, in a folder that is there for it: the main window
    // marks the choice "なし" and goes on.
    for (const char* key : {"hamlog_hdb_dir", "hamlog_hdb_2_dir"}) {
        // The setting holds the full name of the database file; its parent folder must exist
        // although the file, and the .mst file beside it, do not.
        const fs::path hdb = cfg_[key];
        EXPECT_EQ(hdb, folder_ / "Hamlog" / "Hamlog.hdb");
        EXPECT_FALSE(fs::exists(hdb));
        EXPECT_FALSE(fs::exists(fs::path(hdb).replace_extension(".mst")));
        EXPECT_TRUE(fs::is_directory(hdb.parent_path()));
    }
}

TEST_F(StarterFolder, EntityMasterListsEveryEntityInItsColumns) {
    const auto lines = lines_of(folder_ / "dxcc_mas.txt");
    ASSERT_GT(lines.size(), 2u);
    std::map<std::string, std::string> names;
    // The first two lines are skipped as headings. In the rest, positions are counted from 1 and
    // in bytes: 2 to 8 hold the prefix, 20 to 25 the blank code, 26 to 53 the name, and 55 is the
    // last byte of the line.
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE(line);
        EXPECT_EQ(LenB_ansi(line), 55);
        const std::string prefix(Trim(MidB_ansi(line, 2, 7)));
        const std::string name(Trim(MidB_ansi(line, 26, 28)));
        EXPECT_FALSE(prefix.empty());
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(Trim(MidB_ansi(line, 20, 6)), "") << "the logbook's own code is left blank";
        EXPECT_EQ(Trim(MidB_ansi(line, 55, 1)), "");
        // emplace refuses a key that is already there, so a prefix listed twice is reported and
        // the first name stays.
        EXPECT_TRUE(names.emplace(prefix, name).second) << "prefix twice: " << prefix;
    }
    EXPECT_EQ(names.size(), 340u);
    EXPECT_EQ(names["JA"], "Japan");
    EXPECT_EQ(names["K"], "United States of America");
    EXPECT_EQ(names["3D2/r"], "Rotuma Island");

    // Every entity of the country file that counts is found under its principal prefix.
    for (const auto& line : split(cp932_to_utf8(read_file(kSystemCty)), '\n')) {
        if (line.empty() || line[0] == ' ' || line.find(':') == std::string::npos) continue;
        const auto fields = split(line, ':');
        ASSERT_GE(fields.size(), 8u) << line;
        const std::string primary(Trim(fields[7]));
        if (primary[0] == '*') continue;
        EXPECT_TRUE(names.count(primary)) << "missing entity " << primary << " " << fields[0];
    }
}

TEST_F(StarterFolder, HistoryAndMasterFilesHoldTheirHeaders) {
    // Exactly two lines: these files are laid without any entries.
    for (const char* master : {"name_mas.txt", "qth_mas.txt", "MNG_Wavecart_full.txt"})
        EXPECT_EQ(lines_of(folder_ / master).size(), 2u) << master;

    const auto rireki = lines_of(folder_ / "Wavecart_Rireki.cfg");
    ASSERT_GE(rireki.size(), 2u);
    EXPECT_EQ(rireki[0], "Wavecart_Rireki.cfg  ver 5.44");
    for (size_t i = 1; i < rireki.size(); ++i) {
        const auto f = split(rireki[i], ',');
        // Has to stop the test when the count is wrong, because the loop below reads up to field
        // 48 without a check of its own.
        ASSERT_EQ(f.size(), 49u) << rireki[i];
        for (size_t w = 25; w < 49; ++w) EXPECT_EQ(f[w], "0");
    }
    const auto first = split(rireki[1], ',');
    EXPECT_EQ(first[1], SJ("ｺﾝﾃｽﾄ"));
    EXPECT_EQ(first[13], "MNG");
    EXPECT_EQ(first[14], "$DX");
}

// The phrase lists load in the phrase editor's reader with a few phrases each, so the
// editor has a phrase to select from the first start, and they already stand as the
// history rewrite at the end of a run leaves them.
TEST_F(StarterFolder, PhraseListsHoldCommonPhrasesThatARewriteKeeps) {
    // The phrases stand in the byte order that the rewrite produces: digits before letters, and 全
    // (91 53) before half-width ﾌ (CC). A phrase added to a starter file must go in at its sorted
    // place, or the comparison at the end fails.
    const std::map<std::string, std::vector<std::string>> expected = {
        {"Wavecart.rmk1", {"QSL via JARL", "QSL ﾋﾞｭｰﾛｰ経由", "TNX FB QSO", "TNX QSO"}},
        {"Wavecart.rmk2",
         {"6m AND DOWN ｺﾝﾃｽﾄ", "ALL ASIAN DX CW", "ALL JA ｺﾝﾃｽﾄ", "CQ WPX SSB", "CQ WW DX CW", "全市全郡ｺﾝﾃｽﾄ",
          "ﾌｨｰﾙﾄﾞﾃﾞｰ ｺﾝﾃｽﾄ"}},
    };
    TempDir copy;
    for (const auto& [name, phrases] : expected) {
        SCOPED_TRACE(name);
        const RmkList read = read_rmk_list(folder_ / name);
        EXPECT_EQ(read.problem, "");
        std::vector<std::string> shown;
        for (const auto& p : read.phrases) shown.push_back(cp932_to_utf8(p));
        EXPECT_EQ(shown, phrases);
        EXPECT_EQ(lines_of(folder_ / name)[0], name + "  for Wavecart.exe  ver 5.44");
        // The rewrite works on a copy because the laid folder is shared by the whole suite. Both
        // files must be copied before save_rmks2 runs, since it ends the program if either one is
        // missing.
        fs::copy_file(folder_ / name, copy / name);
    }

    test::ScriptedUi ui;
    AppState st{ui};
    st.strPath = copy.path();
    // Empty phrases add nothing, so the rewrite has only the existing lists to put in order and
    // must give back the same bytes.
    save_rmks2(st, "", "");
    for (const auto& [name, phrases] : expected) EXPECT_EQ(read_file(copy / name), read_file(folder_ / name)) << name;
}

// The Help menu's read-me: the user's Japanese text, not the developers' README.
TEST_F(StarterFolder, ReadMeIsTheUsersJapaneseText) {
    const std::string bytes = read_file(folder_ / "Readme.txt");
    ASSERT_TRUE(is_cp932(bytes));
    const std::string text = cp932_to_utf8(bytes);
    // Must stop the test on an empty text, because front() below needs at least one character.
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.front(), '#') << "Markdown heading";
    // The first character is checked above; this finds a "#" at the start of any later line.
    EXPECT_EQ(text.find("\r\n#"), std::string::npos) << "Markdown heading";
    EXPECT_EQ(text.find('`'), std::string::npos) << "Markdown";
    EXPECT_EQ(text.find("For developers"), std::string::npos);
    // What it must tell, each by a word the program shows or a name the user looks for.
    for (const char* part : {"ハムログ", "最初の変換", "「変 換」", "cty.dat", "hamradio-files", "ARDX.DAT",
                             "dxcc_mas.txt", "Hamlog/Hamlog.hdb", "「環境設定」", "「保 存」",
                             "「重複チェックリスト ( ＊．dup )」", "Wavecart_cfg.ini", "Wavecart_posi.ini",
                             "Error_Log", "この版でできないこと"})
        EXPECT_NE(text.find(part), std::string::npos) << part;
    // The worked-before report's help sends a fault report to this section.
    EXPECT_NE(text.find("\r\n■ 不具合の連絡\r\n"), std::string::npos);
}

// ./run starts the program with the program folder as its working folder. The run script is
// tried in a copy of the tree whose build steps are stand-ins and whose program records where
// it was started.
TEST(StarterRun, TheProgramStartsInItsProgramFolder) {
    TempDir tmp;
    const fs::path src = tmp / "src";
    const fs::path bin = tmp / "bin";
    const fs::path home = tmp / "home";
    fs::create_directories(src / "scripts");
    fs::create_directories(bin);
    fs::create_directories(home);
    fs::copy_file(source_root() / "run", src / "run");
    // An empty script does nothing and succeeds, so the run script passes its preparation steps
    // without touching the system or laying any files.
    write_file(src / "scripts" / "deps.sh", "");
    write_file(src / "scripts" / "lay-program-folder.sh", "");
    write_file(bin / "cmake", "#!/bin/sh\nexit 0\n");
    // pwd -P prints the folder with links resolved, which matches fs::canonical in the comparison
    // below.
    write_file(home / "Wavecart", "#!/bin/sh\npwd -P > '" + (tmp / "started-in").string() + "'\n");
    for (const auto& f : {bin / "cmake", home / "Wavecart"})
        fs::permissions(f, fs::perms::owner_all, fs::perm_options::add);

    // Starting from "/" means that the recorded folder can be the program folder only if the run
    // script changes to it. bin stands first in PATH so that its cmake is found before a real one,
    // while the rest of PATH still supplies the ordinary tools.
    const std::string cmd = "cd / && PATH='" + bin.string() + "':\"$PATH\" WAVECART_HOME='" + home.string() +
                            "' bash '" + (src / "run").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(tmp / "started-in"), fs::canonical(home).string() + "\n");
}

// The state lists read as the conversion reads them: a header, then groups of a name line
// and code lines ended by ";", then the end line.
TEST_F(StarterFolder, StateListsHoldEveryStateAndProvince) {
    for (const auto& [file, end] : {std::pair<const char*, const char*>{"ARDX.DAT", "end of file ardx.dat"},
                                    {"ARRL10.DAT", "end of file arrl10.dat"}}) {
        SCOPED_TRACE(file);
        const auto lines = lines_of(folder_ / file);
        std::map<std::string, std::string> codes;
        // i is shared by the loops below: the outer one stands at a name line or the end line, the
        // inner one moves it over the code lines of the group.
        size_t i = 1;
        bool ended = false;
        while (i < lines.size()) {
            if (lines[i] == end) {
                ended = true;
                break;
            }
            const std::string name(Trim(lines[i].substr(0, 30)));
            ASSERT_FALSE(name.empty()) << "line " << i + 1;
            ++i;
            bool group_end = false;
            // A group may have at most 11 code lines. The step still runs after the line with ";",
            // so i then points at the next name line or the end line.
            for (int n = 0; n < 11 && !group_end && i < lines.size(); ++n, ++i) {
                const std::string text(Trim(lines[i]));
                ASSERT_FALSE(text.empty());
                group_end = text.back() == ';';
                // The closing ";" is cut off before the split. A comma at the end of a line leaves
                // an empty last part, which is not taken as a code: "NY,NJ," gives NY, NJ and "".
                for (const auto& c : split(group_end ? text.substr(0, text.size() - 1) : text, ','))
                    if (!c.empty()) codes[c] = name;
            }
            ASSERT_TRUE(group_end) << name;
        }
        EXPECT_TRUE(ended);
        // The end line must also be the last one. If it was never found, i equals lines.size() and
        // this fails as well.
        EXPECT_EQ(i, lines.size() - 1) << "lines after the end line";
        // The size is checked before the lookups below, because [] would add a missing code to the
        // map. A code listed twice counts once and keeps the later name.
        EXPECT_EQ(codes.size(), 51u + 13u + 3u);
        EXPECT_EQ(codes["NY"], "New York");
        EXPECT_EQ(codes["DC"], "District of Columbia");
        EXPECT_EQ(codes["PQ"], "Quebec");
        EXPECT_EQ(codes["ON"], "Ontario");
    }
}

TEST_F(StarterFolder, ContestTableNamesProvinceMastersThatExist) {
    const auto lines = lines_of(folder_ / "cont_name_zlo.cfg");
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 1; i < lines.size(); ++i) {
        const auto f = split(lines[i], ',');
        ASSERT_EQ(f.size(), 4u) << lines[i];
        // Takes off the first and last character when the text starts with a quote; a text without
        // one is returned as it is.
        auto unquote = [](std::string s) { return s.size() >= 2 && s.front() == '"' ? s.substr(1, s.size() - 2) : s; };
        const std::string master = unquote(f[1]);
        ASSERT_NE(master.find(".mas"), std::string::npos);
        auto found = find_nocase(folder_ / "Prov", master);
        ASSERT_TRUE(found) << master;
        long entries = 0;
        for (const auto& line : lines_of(*found)) {
            // Blank lines and lines that start with ";" do not count as entries.
            if (line.empty() || line[0] == ';') continue;
            EXPECT_NE(line.find(','), std::string::npos) << line;
            ++entries;
        }
        // The fourth field holds the number of entries in the master and is compared as text, so
        // "08" would not match 8. Whoever adds a line to a province master must raise this number
        // too.
        EXPECT_EQ(std::to_string(entries), f[3]) << master;
    }
}

TEST(StarterLay, ASecondLayKeepsWhatTheUserHas) {
    // Has its own folder and not the shared one, because it changes and removes files.
    TempDir tmp;
    ASSERT_EQ(lay(tmp.path()), 0);
    const std::map<std::string, std::string> changed = {
        {"Wavecart.rmk1", "Wavecart.rmk1  for Wavecart.exe  ver 5.44\r\nCQ\r\n"},
        {"Wavecart_cfg.ini", "[Wavecart_cfg.ini]\r\nversion=5.44\r\n"},
        {"cty.dat", "changed\r\n"},
        {"Prov/EA_prov.mas", "M,Madrid\r\n"},
    };
    for (const auto& [name, bytes] : changed) write_file(tmp / name, bytes);
    // A removed file is the opposite case to the changed ones: the second lay must bring it back
    // from data/.
    fs::remove(tmp / "Wavecart.rmk2");
    // The logbook's own entity master, under the logbook's spelling of the name.
    fs::remove(tmp / "dxcc_mas.txt");
    // On a file system that tells upper from lower case, this is a different file from the
    // dxcc_mas.txt just removed, so the script has to look for the name in any spelling before it
    // lays its own copy.
    write_file(tmp / "DXCC_MAS.TXT", "own\r\n");

    ASSERT_EQ(lay(tmp.path()), 0);
    for (const auto& [name, bytes] : changed) EXPECT_EQ(read_file(tmp / name), bytes) << name;
    EXPECT_EQ(read_file(tmp / "Wavecart.rmk2"), read_file(source_root() / "data" / "Wavecart.rmk2"));
    EXPECT_FALSE(fs::exists(tmp / "dxcc_mas.txt")) << "a starter copy would shadow the user's file";
    EXPECT_EQ(read_file(tmp / "DXCC_MAS.TXT"), "own\r\n");
}

}  // namespace
