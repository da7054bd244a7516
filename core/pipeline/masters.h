// The manager master `MNG_Wavecart_full.txt` and the name and QTH masters "name_mas.txt"
// and "qth_mas.txt": fixed-column CP932 text, two header lines, columns cut by byte
// position and trimmed. Each is loaded once per run, at the first Convert that needs it,
// and answered from an index: the first entry in file order wins, calls compared trimmed
// and without regard to case.
#pragma once
#include "core/pipeline/call_index.h"
#include "core/run/app_state.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wavecart {

// One entry of the name or QTH master (trimmed CP932 text). The texts stay in the master's
// own store: an entry is valid as long as its master (or a copy of it) is.
struct PersonEntry {
    std::string_view call;   // bytes 2-7
    std::string_view name;   // bytes 8-19
    std::string_view code;   // bytes 20-25: logbook code
    std::string_view qth;    // bytes 26-53
    std::string_view fifth;  // bytes 54-107: the QTH master's grid locator

    bool operator==(const PersonEntry&) const = default;
};

// The manager master: call (bytes 2-21) and manager (bytes 22-41).
class ManagerMaster {
public:
    // The master's lines after the two header lines. A short line gives the columns it
    // has; a file with only its header gives an empty table.
    void load_text(std::string_view text);
    // The manager of the first entry whose call equals `call` (trimmed, case-free); "".
    std::string get_mng_mas(std::string_view call) const;
    // The same as a view into the master's store (valid as long as the master is).
    std::string_view find(std::string_view call) const;
    // Starts fetching what a look-up of `call` reads (a hint; answers nothing).
    void prefetch(std::string_view call) const;
    size_t size() const { return managers_.size(); }

private:
    std::shared_ptr<const char[]> store_;   // the texts the views below point into
    std::vector<std::string_view> managers_;
    std::vector<std::string_view> keys_;  // each entry's upper-cased call
    CallIndex index_;                     // upper-cased call -> first entry
};

// The name master or the QTH master (the same layout).
class PersonMaster {
public:
    void load_text(std::string_view text);
    // The first entry whose call equals `call` (trimmed, case-free); nullptr when none.
    const PersonEntry* find(std::string_view call) const;
    // The look-up the conversion makes: the base call cut to its first 6 characters (the
    // master's call column holds 6 bytes) and trimmed.
    const PersonEntry* find_base_call(std::string_view base_call) const;
    // Starts fetching what find_base_call(base_call) reads (a hint; answers nothing).
    void prefetch_base_call(std::string_view base_call) const;
    size_t size() const { return entries_.size(); }
    const std::vector<PersonEntry>& entries() const { return entries_; }

private:
    std::shared_ptr<const char[]> store_;  // the texts the entries and keys point into
    std::vector<PersonEntry> entries_;
    std::vector<std::string_view> keys_;  // each entry's upper-cased call
    CallIndex index_;                     // upper-cased call -> first entry
};

// The three tables, kept for the whole run across Converts.
struct MasterTables {
    ManagerMaster mng;
    PersonMaster name;
    PersonMaster qth;
    bool mng_mas_loaded = false;
    bool name_mas_loaded = false;
    bool qth_mas_loaded = false;
};

// The masters' paths from the settings: the manager master's full path, and the name and
// QTH masters in their folders ("使用しない" and blank give nothing).
std::filesystem::path mng_master_path(const Settings& s);
std::optional<std::filesystem::path> name_master_path(const Settings& s);
std::optional<std::filesystem::path> qth_master_path(const Settings& s);

// The loaders: trace line, "　... を読込中 ．．．" in lblShori, the table, the loaded flag,
// lblShori cleared. A master that cannot be read is an InputError naming the file; the
// table then stays as it was and unloaded.
void read_MNG_z_full_mp(AppState& st, MasterTables& m);
void read_name_mas_txt(AppState& st, MasterTables& m);
void read_qth_mas_txt(AppState& st, MasterTables& m);

// What a Convert loads before its contact loop: the manager master when it is not loaded;
// the name master when `Check15` is "1", the folder is in use and it is not loaded; the
// QTH master likewise with `Check29`. A missing name or QTH master shows its message and
// gives false: the Convert stops there (the program goes on). A master that cannot be read
// is an InputError.
bool load_masters_for_convert(AppState& st, MasterTables& m);

}  // namespace wavecart
