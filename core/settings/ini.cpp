/*
 * Moves the program's settings between the in-memory Settings and its INI files. Tables pair key
 * names with Settings members, so the load and save loops walk the same lists. The ini_* functions
 * put the file path, and for most files a section name, into ini_state; the cfg and setting key
 * functions take both from there, so a selector has to run first. Loading marks a damaged file so
 * that the caller falls back to defaults or blanks. Saving opens the present file, sets the keys
 * and hands a write failure to report_save_failure. The three main loads share ini_version, so it
 * holds the version of the file read last.
 */
#include "core/settings/ini.h"

#include "core/frame/bytes.h"
#include "core/frame/clock.h"
#include "core/frame/codepage.h"
#include "core/frame/fatal.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/settings/profile.h"

#include <cstdlib>
#include <initializer_list>
#include <optional>

namespace wavecart::ini {

namespace {

using Text = std::string Settings::*;
using Int16 = std::int16_t Settings::*;

// One key of the main section: a literal (version, restart), a text or a 16-bit integer.
struct MainKey {
    const char* name;
    enum Kind { kVersion, kRestart, kText, kInt16 } kind;
    // Null unless kind is kText, just as integer is null unless kind is kInt16. Check kind before
    // dereferencing either; the version and restart rows carry neither.
    Text text = nullptr;
    Int16 integer = nullptr;
};

// One row here is enough to have a setting both saved and loaded, because write_setting_keys and
// read_setting_keys loop over this list. Its starting value still has to come from
// set_setting_defaults.
const std::vector<MainKey>& main_keys() {
    using S = Settings;
    // Built once, on the first call, and shared by reference afterwards. An integer row needs the
    // explicit nullptr to skip the text slot.
    static const std::vector<MainKey> keys = {
        {"version", MainKey::kVersion},
        {"restart", MainKey::kRestart},
        {"Option2", MainKey::kText, &S::Option2},
        {"QSL_Q", MainKey::kText, &S::QSL_Q},
        {"QSL_S", MainKey::kText, &S::QSL_S},
        {"YYYY", MainKey::kText, &S::YYYY},
        {"Check06", MainKey::kText, &S::Check06},
        {"Option04", MainKey::kText, &S::Option04},
        {"Check04", MainKey::kText, &S::Check04},
        {"Check05", MainKey::kText, &S::Check05},
        {"Check10", MainKey::kText, &S::Check10},
        {"Check16", MainKey::kText, &S::Check16},
        {"Check17", MainKey::kText, &S::Check17},
        {"Check18", MainKey::kText, &S::Check18},
        {"Option08", MainKey::kText, &S::Option08},
        {"Option02", MainKey::kText, &S::Option02},
        {"Check02", MainKey::kText, &S::Check02},
        {"Check09", MainKey::kText, &S::Check09},
        {"No_qsl_cty", MainKey::kText, &S::No_qsl_cty},
        {"Check15", MainKey::kText, &S::Check15},
        {"Option05", MainKey::kText, &S::Option05},
        {"Option5", MainKey::kText, &S::Option5},
        {"Option7", MainKey::kText, &S::Option7},
        {"Check1", MainKey::kText, &S::Check1},
        {"Option1", MainKey::kText, &S::Option1},
        {"Rmks1_cfg", MainKey::kText, &S::Rmks1_cfg},
        {"Rmks2_cfg", MainKey::kText, &S::Rmks2_cfg},
        {"Rmks1_cfg_len", MainKey::kText, &S::Rmks1_cfg_len},
        {"Rmks2_cfg_len", MainKey::kText, &S::Rmks2_cfg_len},
        {"Start_date", MainKey::kText, &S::Start_date},
        {"End_date", MainKey::kText, &S::End_date},
        {"use_system_date_flag", MainKey::kInt16, nullptr, &S::use_system_date_flag},
        {"Check2", MainKey::kText, &S::Check2},
        {"Check3", MainKey::kText, &S::Check3},
        {"Check4", MainKey::kText, &S::Check4},
        {"Check5", MainKey::kText, &S::Check5},
        {"Check12", MainKey::kText, &S::Check12},
        {"Check14", MainKey::kText, &S::Check14},
        {"Check19", MainKey::kText, &S::Check19},
        {"Check20", MainKey::kText, &S::Check20},
        {"Check21", MainKey::kText, &S::Check21},
        {"Check22", MainKey::kText, &S::Check22},
        {"Check23", MainKey::kText, &S::Check23},
        {"Check25", MainKey::kText, &S::Check25},
        {"Check26", MainKey::kText, &S::Check26},
        {"Check27", MainKey::kText, &S::Check27},
        {"Check28", MainKey::kText, &S::Check28},
        {"Check29", MainKey::kText, &S::Check29},
        {"Option3", MainKey::kText, &S::Option3},
        {"Option4", MainKey::kText, &S::Option4},
        {"Option6", MainKey::kText, &S::Option6},
        {"Zone_moji", MainKey::kText, &S::Zone_moji},
        {"Check6", MainKey::kText, &S::Check6},
        {"disp_top_SSTab", MainKey::kInt16, nullptr, &S::disp_top_SSTab},
        {"Prov_moji", MainKey::kText, &S::Prov_moji},
        {"Option10", MainKey::kText, &S::Option10},
        {"Make_a2t", MainKey::kText, &S::Make_a2t},
        {"Make_t2a", MainKey::kText, &S::Make_t2a},
        {"GetMng_Interval", MainKey::kText, &S::GetMng_Interval},
    };
    return keys;
}

// A key whose section is supplied by the caller. Besides the grid settings it also serves the
// configuration and web lists.
struct GridKey {
    const char* name;
    Text text;
};

const std::vector<GridKey>& grid_keys() {
    using S = Settings;
    static const std::vector<GridKey> keys = {
        {"get_ColWidth_Grid1", &S::get_ColWidth_Grid1}, {"Grid1_Check1", &S::Grid1_Check1},
        {"get_ColWidth_Grid2", &S::get_ColWidth_Grid2}, {"Grid2_Check1", &S::Grid2_Check1},
        {"get_ColWidth_Grid4", &S::get_ColWidth_Grid4}, {"Grid4_Check1", &S::Grid4_Check1},
        {"get_ColWidth_Grid5", &S::get_ColWidth_Grid5}, {"Grid5_Check1", &S::Grid5_Check1},
    };
    return keys;
}

// The configuration keys after version, in the order they are written.
const std::vector<GridKey>& cfg_keys() {
    using S = Settings;
    // mng_search_url is saved from this list but skipped when read_cfg_keys loads it, so the copy
    // in the configuration file never replaces the one from the settings set.
    static const std::vector<GridKey> keys = {
        {"zlog_dat_dir", &S::zlog_dat_dir},
        {"name_mas_dir", &S::name_mas_dir},
        {"qth_mas_dir", &S::qth_mas_dir},
        {"mng_z_full_txt_dir", &S::mng_z_full_txt_dir},
        {"hamlog_hdb_dir", &S::hamlog_hdb_dir},
        {"hamlog_hdb_2_dir", &S::hamlog_hdb_2_dir},
        {"zlo_dir", &S::zlo_dir},
        {"all_dir", &S::all_dir},
        {"log_dir", &S::log_dir},
        {"Prov_mas_dat_dir", &S::Prov_mas_dat_dir},
        {"No_QSL_moji", &S::No_QSL_moji},
        {"No_QSL_moji_set_flag", &S::No_QSL_moji_set_flag},
        {"buro_QSL_moji", &S::buro_QSL_moji},
        {"inet_flag", &S::inet_flag},
        {"mng_search_url", &S::mng_search_url},
        {"DXCC_mas_txt_55_use", &S::DXCC_mas_txt_55_use},
    };
    return keys;
}

// The web services' addresses, after the configuration keys.
const std::vector<GridKey>& web_keys() {
    using S = Settings;
    static const std::vector<GridKey> keys = {
        {"qsl_route_url", &S::qsl_route_url},
        {"callbook_url", &S::callbook_url},
        {"cty_site_url", &S::cty_site_url},
        {"zlog_dx_url", &S::zlog_dx_url},
    };
    return keys;
}

// Carries its own section, since the stamps are spread over four sections of one file.
struct FdtKey {
    const char* section;
    const char* name;
    Text text;
};

const std::vector<FdtKey>& fdt_keys() {
    using S = Settings;
    static const std::vector<FdtKey> keys = {
        {"Sansyou_files QSO", "hamlog_hdb_dir_FileDateTime_QSO", &S::hamlog_hdb_dir_FileDateTime_QSO},
        {"Sansyou_files QSL_sent", "hamlog_hdb_dir_FileDateTime_QSL_sent", &S::hamlog_hdb_dir_FileDateTime_QSL_sent},
        {"Sansyou_files QSL_rcvd", "hamlog_hdb_dir_FileDateTime_QSL_rcvd", &S::hamlog_hdb_dir_FileDateTime_QSL_rcvd},
        {"Sansyou_files QSO", "hamlog_hdb_dir_FileBasis_QSO", &S::hamlog_hdb_dir_FileBasis_QSO},
        {"Sansyou_files QSL_sent", "hamlog_hdb_dir_FileBasis_QSL_sent", &S::hamlog_hdb_dir_FileBasis_QSL_sent},
        {"Sansyou_files QSL_rcvd", "hamlog_hdb_dir_FileBasis_QSL_rcvd", &S::hamlog_hdb_dir_FileBasis_QSL_rcvd},
        {"Sansyou_files_MNG", "mng_z_full_txt_dir_FileDateTime", &S::mng_z_full_txt_dir_FileDateTime},
    };
    return keys;
}

// Rows count from 0 in memory and from 1 in the file: row 0 with which 1 gives "mode_1_1_txt", and
// row 2 with which 2 gives "mode_3_chk".
std::string mode_key(size_t row, int which) {
    const std::string n = std::to_string(row + 1);
    switch (which) {
        case 0: return "mode_" + n + "_0_txt";
        case 1: return "mode_" + n + "_1_txt";
        default: return "mode_" + n + "_chk";
    }
}

// Has to number the three fields exactly as mode_key does, or values would land under each other's
// keys. It returns a reference so that loading can assign through it; row must be a valid index
// into s.mode.
std::string& mode_field(Settings& s, size_t row, int which) {
    ModeRow& r = s.mode[row];
    return which == 0 ? r.mode_0_txt : which == 1 ? r.mode_1_txt : r.mode_chk;
}

// The numeric value of the leading number, rounded half to even; 0 outside 16 bits.
std::int16_t to_int16(std::string_view text) {
    const double v = Val(text);
    // Tested before the cast because 32767.5 would round to 32768, which does not fit, while
    // 32767.4 still becomes 32767. Writing the test as a negated range also sends a NaN to 0.
    if (!(v > -32768.5 && v < 32767.5)) return 0;
    return static_cast<std::int16_t>(round_half_even(v));
}

// A file read as a settings file: nothing when it is missing; `bad` set when it exists but
// cannot be read or lacks its main section.
struct ReadFile {
    // Empty both for a missing file and for one that failed to load; bad tells the two apart.
    std::optional<Profile> profile;
    bool bad = false;
    // Gives an empty string for a missing file, section or key alike, so callers cannot tell an
    // absent key from an empty value.
    std::string get(std::string_view section, std::string_view key) const {
        if (!profile) return {};
        auto v = profile->get(section, key);
        return v ? *v : std::string{};
    }
};

ReadFile read_file(SettingsStore& st, std::string_view main_section) {
    ReadFile r;
    std::error_code ec;
    const fs::path& path = st.ini_state.ini_path;
    // A missing file is not bad: the caller goes on and get() blanks each value, whereas a bad
    // file leads to the caller's own fallback. A failed existence check counts as missing too.
    if (!fs::exists(path, ec)) return r;
    r.profile = Profile::load(path);
    // A file that loads but lacks its main section keeps its profile while marked bad, so callers
    // must look at bad before trusting get().
    if (!r.profile || !r.profile->has_section(main_section)) {
        r.bad = true;
        st.trace.line("     " + path_text(path) + " : 空か読めない設定ファイルのため既定値を使います");
    }
    return r;
}

// A file about to be changed: its present text, or empty when it is missing or unreadable.
Profile open_for_write(const fs::path& path) {
    // Starting from the present text lets a writer set just its own keys and leave the rest of the
    // file alone. With an unreadable file the save starts from nothing, and its former contents
    // are replaced.
    auto p = Profile::load(path);
    return p ? std::move(*p) : Profile{};
}

// Saves the changed file; a failure is shown to the user and the program goes on.
void store(SettingsStore& st, const Profile& p) {
    // Catches WriteError alone; another exception passes on to the caller.
    try {
        p.save(st.ini_state.ini_path);
    } catch (const WriteError& e) {
        report_save_failure(st, e);
    }
}

fs::path in_program_folder(const SettingsStore& st, const char* name) { return st.strPath / name; }

// `base` followed by the components, each looked up without regard to case.
std::optional<fs::path> lookup_nocase(const fs::path& base, std::initializer_list<std::string_view> parts) {
    fs::path p = base;
    for (auto part : parts) {
        // Each hit becomes the folder for the next component, so the result carries the spelling
        // found on disk. The first component not found ends the search with no result.
        auto hit = find_nocase(p, part);
        if (!hit) return std::nullopt;
        p = *hit;
    }
    return p;
}

// A path as the text the settings files hold (CP932).
std::string setting_text(const fs::path& p) { return path_to_cp932(p); }
std::string setting_dir_text(const fs::path& p) { return dir_to_cp932(p); }

// The two flags are not stored in a file; they follow from the folder texts and must be derived
// again after those change. Only the exact "do not use" text gives 0, so an empty folder still
// gives 1.
void derive_use_flags(Settings& s) {
    s.name_mas_use_flag = s.name_mas_dir == SJ("使用しない") ? 0 : 1;
    s.qth_mas_use_flag = s.qth_mas_dir == SJ("使用しない") ? 0 : 1;
}

}  // namespace

// Puts a 0 before a leading comma and between each pair of commas met from left to right. For
// example ",5,,7," first becomes "0,5,,7," and then "0,5,0,7,". An empty list stays empty, and
// nothing is added after a trailing comma.
std::string normalise_width_list(const std::string& list) {
    std::string s = list;
    if (!s.empty() && s[0] == ',') s = "0" + s;
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // compare stops at the end of the string, so on the last character it sees a single comma
        // at most and cannot match a pair.
        if (s.compare(i, 2, ",,") == 0) {
            out += ",0,";
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

void report_save_failure(SettingsStore& st, const WriteError& e) {
    // Inside a handler, one command reports a given file once, however many of its saves fail; the
    // next command reports it again. Outside any handler every failure is reported and none is
    // remembered.
    if (st.handler_depth > 0) {
        // try_emplace leaves an existing entry untouched, so told->second is still the command of
        // the earlier report when it is compared below.
        const auto [told, first] = st.save_failures_told.try_emplace(e.file(), st.command);
        if (!first && told->second == st.command) return;
        told->second = st.command;
    }
    report_input_error(st, e);
}

// ---------------------------------------------------------------- selectors

void ini_read_cfg(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kCfgFile);
    // With no configuration file the settings and ini_version keep their present values, though
    // ini_path has already moved to this file.
    if (!gfFileExists(st.ini_state.ini_path)) return;
    st.ini_state.ini_section_cfg = kCfgFile;
    read_cfg_keys(st);
}

// Saves the configuration from memory. The section is named by the same constant as the file, as
// in the other selectors for the configuration and the settings sets.
void ini_write_cfg(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kCfgFile);
    st.ini_state.ini_section_cfg = kCfgFile;
    write_cfg_keys(st);
}

// Loads the saved set. Unlike ini_read_cfg it does not stop at a missing file: the settings it
// covers are then blanked and restart_flag becomes 0, so callers check for the file or create it
// first.
void ini_read_new(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kNewFile);
    st.ini_state.ini_section = kNewFile;
    read_setting_keys(st);
}

void ini_write_new(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kNewFile);
    st.ini_state.ini_section = kNewFile;
    write_setting_keys(st);
}

// Same keys as the saved set, but from the work file. The path and section stay on the work file
// afterwards, so a later direct call of the key functions would act on it.
void ini_read(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kWorkFile);
    st.ini_state.ini_section = kWorkFile;
    read_setting_keys(st);
}

void ini_write(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kWorkFile);
    st.ini_state.ini_section = kWorkFile;
    write_setting_keys(st);
}

// Saves the reference-file stamps. Check_ver calls this before it rewrites the saved set, so that
// a stamp taken from there is already stored when its old line goes.
void ini_write_fdt(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kFdtFile);
    Profile p = open_for_write(st.ini_state.ini_path);
    p.set(kFdtFile, "version", kProgramVersion);
    for (const auto& k : fdt_keys()) p.set(k.section, k.name, Trim(st.settings.*k.text));
    store(st, p);
}

void ini_read_fdt(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kFdtFile);
    ReadFile f = read_file(st, kFdtFile);
    // Replaces the version left by an earlier configuration or settings read, so a caller needing
    // that one must read its file again.
    st.ini_state.ini_version = f.bad ? std::string{} : f.get(kFdtFile, "version");
    // The bad test matters here: a file without its main section may still hold the stamp
    // sections, and their values are discarded rather than half trusted.
    for (const auto& k : fdt_keys()) st.settings.*k.text = f.bad ? std::string{} : f.get(k.section, k.name);
}

void ini_write_Zone_moji(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kZoneFile);
    st.ini_state.ini_section_cfg = kZoneFile;
    // The key lives in a section called "Zone_moji", not in one named after the file, so
    // ini_section_cfg is not used for the access itself.
    Profile p = open_for_write(st.ini_state.ini_path);
    p.set("Zone_moji", "Zone_moji_save", Trim(st.settings.Zone_moji_save));
    store(st, p);
}

void ini_read_Zone_moji(SettingsStore& st) {
    st.ini_state.ini_path = in_program_folder(st, kZoneFile);
    st.ini_state.ini_section_cfg = kZoneFile;
    // The main section to look for is "Zone_moji", matching what ini_write_Zone_moji sets. A
    // missing or bad file leaves the saved text empty.
    ReadFile f = read_file(st, "Zone_moji");
    st.settings.Zone_moji_save = f.bad ? std::string{} : f.get("Zone_moji", "Zone_moji_save");
}

// ---------------------------------------------------------------- configuration

void read_cfg_keys(SettingsStore& st) {
    const std::string& section = st.ini_state.ini_section_cfg;
    ReadFile f = read_file(st, section);
    Settings& s = st.settings;
    if (f.bad) {
        // Refills the settings in memory without touching the damaged file. With the version
        // cleared as well, the gate in Main compares 0 with 527, marks the configuration as old
        // and so opens the settings window.
        make_Wavecart_cfg_ini(st);
        st.ini_state.ini_version.clear();
        derive_use_flags(s);
        return;
    }
    st.ini_state.ini_version = f.get(section, "version");
    for (const auto& k : cfg_keys()) {
        if (std::string_view(k.name) == "mng_search_url") continue;  // kept in the settings sets
        s.*k.text = f.get(section, k.name);
    }
    // Kept out of cfg_keys because it is saved under a condition, while the keys in that list are
    // written unconditionally.
    s.homepage_url = f.get(section, "homepage_url");
    for (const auto& k : web_keys()) s.*k.text = f.get(section, k.name);
    // Has to come after the loop, which has just replaced the folder texts the flags depend on.
    derive_use_flags(s);
}

void write_cfg_keys(SettingsStore& st) {
    const std::string& section = st.ini_state.ini_section_cfg;
    Profile p = open_for_write(st.ini_state.ini_path);
    // Stamps the running program's version rather than the one that was read, so a saved
    // configuration no longer counts as old at the next start.
    p.set(section, "version", kProgramVersion);
    for (const auto& k : cfg_keys()) p.set(section, k.name, Trim(st.settings.*k.text));
    // Written only once set, so that a configuration without a homepage keeps its keys.
    if (!Trim(st.settings.homepage_url).empty()) p.set(section, "homepage_url", Trim(st.settings.homepage_url));
    // Always written, empty or not, so the user finds where each service's address goes.
    for (const auto& k : web_keys()) p.set(section, k.name, Trim(st.settings.*k.text));
    store(st, p);
}

// Fills the configuration in memory from what is found on disk and saves nothing; the values reach
// the file when ini_write_cfg runs. Web addresses, homepage_url and inet_flag are left as they
// are.
void make_Wavecart_cfg_ini(SettingsStore& st) {
    Settings& s = st.settings;
    const fs::path& P = st.strPath;
    const std::string p_text = setting_dir_text(P);

    auto dxcc = lookup_nocase(P, {"dxcc_mas.txt"});
    st.dxcc_mas_file = dxcc ? *dxcc : fs::path{};
    // Stores the folder, not the file, and stays empty when the master is not there. Main counts
    // an empty name_mas_dir as a blank required setting, but does not count qth_mas_dir.
    s.name_mas_dir = lookup_nocase(P, {"name_mas.txt"}) ? p_text : std::string{};
    s.qth_mas_dir = lookup_nocase(P, {"qth_mas.txt"}) ? p_text : std::string{};
    // Set whether or not the file exists, so this setting is not counted as blank.
    s.mng_z_full_txt_dir = setting_text(P / "MNG_Wavecart_full.txt");
    // When the file is not found, prov_mas_path keeps the value from set_program_folders. Joining
    // "" gives the folder its trailing separator.
    if (auto prov = lookup_nocase(P, {"Prov", "EA_prov.mas"})) st.prov_mas_path = prov->parent_path() / "";
    s.No_QSL_moji = "_";
    s.No_QSL_moji_set_flag = "1";
    s.hamlog_hdb_dir.clear();
    s.hamlog_hdb_2_dir.clear();
    s.zlog_dat_dir.clear();
    s.zlo_dir.clear();
    s.all_dir.clear();
    s.Prov_mas_dat_dir.clear();

    // The logbook and the contest logger are looked for in the user's home folder; the
    // second place wins when both hold them. A place whose path CP932 cannot hold is passed
    // over: the settings file could not name it.
    auto holds = [](const fs::path& p) {
        std::string unheld;
        return utf8_to_cp932_exact(dir_text(p), unheld).has_value();
    };
    const char* home_env = std::getenv("HOME");
    // getenv gives null for an unset variable. Without a home folder both searches are skipped and
    // the settings cleared above stay empty, which Main answers with the settings window.
    if (home_env && *home_env) {
        const fs::path D = home_env;
        // There is no break on a hit, and that is what lets the second place overwrite the first.
        for (auto parts : {std::initializer_list<std::string_view>{"Program Files", "Hamlog", "Hamlog.hdb"},
                           std::initializer_list<std::string_view>{"Hamlog", "Hamlog.hdb"}}) {
            if (auto hdb = lookup_nocase(D, parts); hdb && holds(*hdb)) {
                s.hamlog_hdb_dir = setting_text(*hdb);
                s.hamlog_hdb_2_dir = s.hamlog_hdb_dir;
            }
        }
        for (auto parts : {std::initializer_list<std::string_view>{"Program Files", "zLog", "acag.dat"},
                           std::initializer_list<std::string_view>{"zLog", "acag.dat"}}) {
            if (auto acag = lookup_nocase(D, parts); acag && holds(*acag)) {
                const std::string dir = setting_dir_text(acag->parent_path());
                // acag.dat serves as the marker for the contest logger: the folder holding it is
                // taken for all four settings.
                s.zlog_dat_dir = s.zlo_dir = s.all_dir = s.Prov_mas_dat_dir = dir;
            }
        }
    }
    // The "do not use" text is not empty, so Main does not count this setting as blank even though
    // no folder has been chosen.
    s.log_dir = SJ("使用しない");
}

// ---------------------------------------------------------------- main settings

void write_setting_keys(SettingsStore& st) {
    Settings& s = st.settings;
    // Changes the settings in memory too, so the lists on screen and in the file cannot drift
    // apart after a save.
    s.Rmks1_cfg_len = normalise_width_list(s.Rmks1_cfg_len);
    s.Rmks2_cfg_len = normalise_width_list(s.Rmks2_cfg_len);

    const std::string& main = st.ini_state.ini_section;
    Profile p = open_for_write(st.ini_state.ini_path);
    for (const auto& k : main_keys()) {
        switch (k.kind) {
            case MainKey::kVersion: p.set(main, k.name, kProgramVersion); break;
            // A fixed marker, not restart_text. Reading it back sets restart_flag to 1, which Main
            // requires before it goes straight to the main window.
            case MainKey::kRestart: p.set(main, k.name, "restart"); break;
            case MainKey::kText: p.set(main, k.name, Trim(s.*k.text)); break;
            case MainKey::kInt16: p.set(main, k.name, std::to_string(s.*k.integer)); break;
        }
    }
    // Sits in a section of its own and is stored untrimmed, unlike the text keys of the main
    // section.
    p.set("sSetKnName", "mng_search_url", s.mng_search_url);
    for (const auto& k : grid_keys()) p.set("ColWidth_Grid", k.name, Trim(s.*k.text));
    p.set("Main", "exe_rec", s.exe_rec);
    // Three keys per row, so the number of rows in s.mode decides how many are written.
    for (size_t row = 0; row < s.mode.size(); ++row)
        for (int which = 0; which < 3; ++which) p.set(main, mode_key(row, which), Trim(mode_field(s, row, which)));
    store(st, p);
}

void read_setting_keys(SettingsStore& st) {
    const std::string& main = st.ini_state.ini_section;
    ReadFile f = read_file(st, main);
    Settings& s = st.settings;
    if (f.bad) {
        // Must come before the three resets, since the defaults set restart_text to "restart".
        // Clearing it afterwards, with restart_flag at 0, makes Main open the settings window
        // instead of running on defaults unseen.
        set_setting_defaults(st);
        st.ini_state.ini_version.clear();
        st.ini_state.restart_text.clear();
        st.ini_state.restart_flag = 0;
        return;
    }
    st.ini_state.ini_version = f.get(main, "version");
    st.ini_state.restart_text = f.get(main, "restart");
    // Needs the exact word; an absent key or other text gives 0.
    st.ini_state.restart_flag = st.ini_state.restart_text == "restart" ? 1 : 0;
    for (const auto& k : main_keys()) {
        // The version and restart rows match neither test, as both were read above into ini_state
        // instead of Settings.
        if (k.kind == MainKey::kText) s.*k.text = f.get(main, k.name);
        if (k.kind == MainKey::kInt16) s.*k.integer = to_int16(f.get(main, k.name));
    }
    s.mng_search_url = f.get("sSetKnName", "mng_search_url");
    for (const auto& k : grid_keys()) s.*k.text = f.get("ColWidth_Grid", k.name);
    // Repeated on loading because the file may hold lists that were not written by
    // write_setting_keys.
    s.Rmks1_cfg_len = normalise_width_list(s.Rmks1_cfg_len);
    s.Rmks2_cfg_len = normalise_width_list(s.Rmks2_cfg_len);
    s.exe_rec = f.get("Main", "exe_rec");
    for (size_t row = 0; row < s.mode.size(); ++row)
        for (int which = 0; which < 3; ++which) mode_field(s, row, which) = f.get(main, mode_key(row, which));
}

// Sets defaults in memory only. It leaves ini_version and restart_flag alone, so a caller that
// needs them saves and reads the file back, as Check_ver does.
void set_setting_defaults(SettingsStore& st) {
    Settings& s = st.settings;
    const DateTime today = now();
    st.ini_state.restart_text = "restart";
    s.YYYY = std::to_string(today.year);

    for (auto* c : {&s.Check1, &s.Check2, &s.Check3, &s.Check4, &s.Check5, &s.Check6, &s.Check02, &s.Check04,
                    &s.Check05, &s.Check06, &s.Check09, &s.Check10, &s.Check12, &s.Check14, &s.Check15,
                    &s.Check17, &s.Check18, &s.Check19, &s.Check20, &s.Check21, &s.Check22, &s.Check23,
                    &s.Check25, &s.Check26, &s.Check27, &s.Check28, &s.Check29})
        *c = "0";
    // Must follow the loop that sets the check boxes to "0", or these six would be switched off
    // again.
    for (auto* c : {&s.Check1, &s.Check2, &s.Check6, &s.Check04, &s.Check05, &s.Check14}) *c = "1";
    for (auto* o : {&s.Option1, &s.Option2, &s.Option3, &s.Option4, &s.Option5, &s.Option6, &s.Option7,
                    &s.Option10, &s.Option02, &s.Option04, &s.Option05, &s.Option08})
        *o = "0";
    // Overrides the "0" just given to it by the loop, so it has to stay below.
    s.Option4 = "2";

    s.QSL_Q = "J";
    s.QSL_S = "*";
    s.No_qsl_cty.clear();
    s.Rmks1_cfg = SJ("ｺﾝﾃｽﾄ,,,,,,,,,,,,");
    s.Rmks2_cfg = "MNG,$DX,,,,,,,,,,,";
    // Already in the form normalise_width_list produces, so saving leaves it unchanged.
    s.Rmks1_cfg_len = "0,0,0,0,0,0,0,0,0,0,0,0,";
    s.Rmks2_cfg_len = "0,0,0,0,0,0,0,0,0,0,0,0,";
    s.Start_date = "19600101";
    // Today's date at the moment the defaults are made, in the same eight-digit form as
    // Start_date.
    s.End_date = format_yyyymmdd(today);
    s.use_system_date_flag = 1;
    s.Zone_moji.clear();
    s.disp_top_SSTab = 0;
    s.Prov_moji.clear();
    s.Make_a2t = "0";
    s.Make_t2a = "0";
    s.GetMng_Interval = "2";

    s.get_ColWidth_Grid1 = "600,900,450,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100";
    s.Grid1_Check1 = "0";
    // A copy of the sixteen widths, not a link: changing Grid1 later does not move Grid2. The
    // assignment has to follow the one for Grid1.
    s.get_ColWidth_Grid2 = s.get_ColWidth_Grid1;
    s.Grid2_Check1 = "0";
    s.get_ColWidth_Grid4 = "600,1300,850,700,400,400,800,450,900,900,550,1800,3700,7100,7100,400";
    s.Grid4_Check1 = "0";
    s.get_ColWidth_Grid5 = s.get_ColWidth_Grid4;
    s.Grid5_Check1 = "0";
    s.exe_rec = "0";

    // These three belong to the configuration file, yet are set here too. When Check_ver builds
    // both sets on a first start, this runs second, so "N" and "2" replace the "_" and "1" from
    // make_Wavecart_cfg_ini.
    s.No_QSL_moji = "N";
    s.No_QSL_moji_set_flag = "2";
    s.inet_flag = "NO";
    s.mng_search_url = kCallLookupService;
}

// Discards the settings in memory in favour of defaults and saves them at once, leaving ini_path
// and ini_section on the saved set.
void make_Wavecart_new_ini(SettingsStore& st) {
    set_setting_defaults(st);
    ini_write_new(st);
}

}  // namespace wavecart::ini
