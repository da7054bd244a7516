// The settings module: moves every setting between its INI file in the program folder and
// its variable in SettingsStore::settings.
//
// Files (all in st.strPath, the program folder), each with a main section named after the file itself:
//   Wavecart_cfg.ini        configuration (folders, marks, internet flag)
//   Wavecart.ini            working copy of the main settings
//   Wavecart_new.ini        saved set of the main settings: what the next run starts from
//   Wavecart_fdt.ini        time stamps of the reference files
//   Wavecart_Zone_moji.ini  the saved zone-prefix text
//
// A selector chooses a file (st.ini_state) and runs a key list; a key list acts on the file
// the latest selector chose. A missing key reads as an empty value; values are written
// trimmed of blanks and read back whole. A file that exists but is empty, unreadable or
// lacks its main section is read as its defaults, with a trace line. A write that fails is
// shown to the user in a message box.
#pragma once
#include "core/frame/errors.h"
#include "core/settings/settings_store.h"

#include <string>

namespace wavecart::ini {

// File and section names.
inline constexpr const char* kCfgFile = "Wavecart_cfg.ini";
inline constexpr const char* kNewFile = "Wavecart_new.ini";
inline constexpr const char* kWorkFile = "Wavecart.ini";
inline constexpr const char* kFdtFile = "Wavecart_fdt.ini";
inline constexpr const char* kZoneFile = "Wavecart_Zone_moji.ini";

// Selectors.
void ini_read_cfg(SettingsStore& st);   // only when the file exists; otherwise nothing changes but ini_path
void ini_write_cfg(SettingsStore& st);
void ini_read_new(SettingsStore& st);
void ini_write_new(SettingsStore& st);
void ini_read(SettingsStore& st);
void ini_write(SettingsStore& st);
void ini_read_fdt(SettingsStore& st);
void ini_write_fdt(SettingsStore& st);
void ini_read_Zone_moji(SettingsStore& st);
void ini_write_Zone_moji(SettingsStore& st);

// Key lists (act on st.ini_state.ini_path).
void read_cfg_keys(SettingsStore& st);
void write_cfg_keys(SettingsStore& st);
void read_setting_keys(SettingsStore& st);
void write_setting_keys(SettingsStore& st);

// Tells the user that a settings file could not be saved, once per file and command (a
// start, one Convert, one click): the saves that follow in the same command would only
// repeat the box. A later command that meets the failure tells it again. A save outside
// any command is told by itself.
void report_save_failure(SettingsStore& st, const WriteError& e);

// Default makers. make_Wavecart_cfg_ini sets the configuration defaults in memory only;
// make_Wavecart_new_ini sets the main defaults and writes the saved set.
void make_Wavecart_cfg_ini(SettingsStore& st);
void make_Wavecart_new_ini(SettingsStore& st);

// The main defaults of the saved set (everything make_Wavecart_new_ini sets), in memory.
void set_setting_defaults(SettingsStore& st);

// A width list normalised: "0" before a leading ",", then every ",," replaced by ",0,"
// in one left-to-right pass over non-overlapping occurrences.
std::string normalise_width_list(const std::string& list);

}  // namespace wavecart::ini
