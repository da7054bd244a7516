// The required-file checks that run before the main window stands, and again from the
// settings window's OK: the masters and history files (a missing one ends the program), the
// reference files (Retry leads to the settings window, Cancel ends), the country and state
// files of the contest logger (the download window is offered), and the logbook database
// (marked on the main window). Every file is looked up without regard to case.
//
// Also the rules by which the settings window judges its path fields.
#pragma once
#include "core/run/app_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

// A message box's text and title (UTF-8).
struct BoxText {
    std::string text;
    std::string title;
};

// A path setting (CP932 text) as a path.
fs::path setting_path(std::string_view cp932);

// True when `folder` holds a regular file named `name`, compared without regard to case.
// An empty folder is the current folder.
bool file_present_nocase(const fs::path& folder, std::string_view name);

// ---- masters and history files ----

// The first of the name master, the QTH master, "Wavecart_Rireki.cfg", "cont_name_zlo.cfg"
// and "dxcc_mas.txt" that is missing, with the message that names it; nothing when every
// one is there. The name and QTH masters are looked for only while their folder setting is
// neither blank nor "使用しない".
std::optional<BoxText> missing_master_message(const AppState& st);

// The message of a missing name master (`qth` false) or QTH master, naming the folder its
// setting gives; the Convert shows it too when the master has gone since start-up.
BoxText missing_person_master_message(const Settings& s, bool qth);

// ---- reference files ----

inline constexpr const char* kReferenceFilesTitle = "\u3000\u3000エラー\u3000：\u3000必要ファイルがありません。";

// The reference files found missing ("DXCC_MAS.TXT" beside the country master, the manager
// list the setting names, the two remarks phrase lists) and the message that lists them.
struct MissingFiles {
    int count = 0;
    std::string text;  // the whole message (UTF-8); empty when nothing is missing
};
MissingFiles missing_reference_files(const AppState& st);

// Checks the reference files. When one is missing it asks Retry or Cancel: Retry unloads the
// main window and the splash and shows the settings window; Cancel ends the program.
// Gives the number of missing files.
int file_Chk_con_name(AppState& st);

// ---- logbook database ----

// The logbook database's companion file: the database path with its extension ".hdb",
// written in any letter case, replaced by ".mst"; a path with another extension unchanged.
fs::path mst_path_of(std::string_view hamlog_hdb_dir);

// Marks the main window's database choice grey with "なし" beside it when the database or
// its companion file is missing.
void file_Chk_use_file(AppState& st);

// file_Chk_use_file, then the database's short name onto the main window's choice.
void file_Chk_use_file_2(AppState& st);

// ---- country and state files of the contest logger ----

inline constexpr const char* kNeedFilesTitle = "\u3000\u3000下記の必要なファイルがありません！";

// The one folder of the country file "cty.dat": the program folder. The start-up check, the
// download window's unpacking and the conversion all look for it there.
fs::path cty_dat_folder(const AppState& st);

// The missing files among "cty.dat" (in cty_dat_folder), "ardx.dat" and "arrl10.dat" (in
// zlog_dat_dir), and the list that the message starts with (UTF-8, empty when nothing is
// missing); each entry names the folder the file belongs in.
MissingFiles missing_zlog_data_files(const AppState& st);

// The two messages that offer the download: D1 while the internet option is on, D2 when
// it is off.
std::string need_files_download_text(const std::string& list);
std::string need_files_restart_text(const std::string& list);

// Checks the contest logger's files. When one is missing: with the internet option on, Yes
// opens the download window with the reference downloads ticked and No ends the program;
// with it off, Yes turns the option on in the configuration file and both answers end the
// program. Each end is one the user cannot refuse (forced_end): unsaved edits are asked
// about first. Gives the number of missing files.
int get_need_files1(AppState& st);

// ---- the rest of the second start-up step ----

// The end of the reference period: today when the period always ends today or no end is
// stored (then ref_end_date too), else the stored end without "/" and "-".
void set_reference_end_date(AppState& st);

// True when the per-contest data folder is the program's own province folder.
bool prov_same_dir(const AppState& st);

// ---- settings window: rules of the path fields ----

// Empty once leading and trailing blanks are removed.
bool is_blank(std::string_view text);

// True when a directory lookup of `text` as a file pattern finds at least one ordinary,
// visible file: a text ending in "/" stands for every file of that folder; "*" and "?" in
// the last component match as usual; names compare without regard to case. A text that
// cannot be looked up finds nothing. UTF-8.
bool pattern_finds_file(std::string_view text);

// How a path field of the settings window passes.
enum class FieldRule {
    kNotBlank,             // a folder: not blank
    kFileFound,            // a file: not blank and found
    kFileFoundInFolder,    // a file or folder: found, and the text names a folder ("/")
};
bool field_passes(FieldRule rule, std::string_view text);

// The first character of a mark box's text once full-width letters, digits and signs are
// made half-width and blanks trimmed; empty for a blank box. UTF-8.
std::string first_mark_character(std::string_view text);

// The folder of a path a folder picker returned: the path up to and including its last "/",
// blanks trimmed. UTF-8.
std::string picked_folder(std::string_view path);

}  // namespace wavecart
