// The worked-before masters: what the user's logbook database says about earlier contacts,
// one master per kind in the program's "Temp_Files" folder:
//   "bak_qso.mas1_p"  every contact
//   "bak_qso.mas2_p"  contacts with a QSL card sent
//   "bak_qso.mas3_p"  contacts with a QSL card received
// Each line is "call","keys": the call with its band/mode keys (band letter and mode digit)
// concatenated in ascending order, then the plain closing line "ZZZ/ZZZZZZ,E2".
//
// Convert runs the rebuild step once (rebuild_worked_before), then the per-contact
// conversion loads the master of the run's kind (sum_bak_4_bas_p) and asks for each contact
// (make_band_mode_key, then find_worked_call) whether the station was worked before.
#pragma once
#include "core/pipeline/call_index.h"
#include "core/run/app_state.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wavecart {

// ---- band/mode key ----

// A band letter ("A".."O", "Z" otherwise) and a mode digit ("1".."7", "9" otherwise).
struct BandModeKey {
    char band = 'Z';
    char mode = '9';
    std::string key() const { return std::string{band, mode}; }
};

// The band letter of a frequency or band text read as MHz (the longest leading decimal
// number, blanks skipped: "10G" reads 10, "" reads 0).
char band_letter(std::string_view freq_or_band);
// The mode digit of a mode text (blanks trimmed, compared exactly: "ssb" gives '9').
char mode_digit(std::string_view mode);
// Both together.
BandModeKey make_band_mode_key(std::string_view freq_or_band, std::string_view mode);

// ---- the rebuild step of Convert ----

// What the main window says about the worked-before source, taken when Convert starts.
struct WorkedBeforeChoice {
    int Option04 = 0;      // selected No-QSL member: 0 off, 1 worked, 2 QSL sent, 3 QSL received
    bool Option01 = true;  // the logbook database (first member of Option01) is the source
    bool Check19 = false;  // rebuild from the database at every Convert
};

// The master of a kind (1..3) in the folder `temp_path`: temp_path / "bak_qso.mas<k>_p".
std::filesystem::path worked_before_master_path(const std::filesystem::path& temp_path, int kind);

// What the rebuild step did.
struct WorkedBeforeRebuild {
    std::filesystem::path master;  // the master of this run's kind (empty when Option04 is 0)
    int kind = 0;                  // Option04's member, 0..3
    bool rebuilt = false;          // the master was rebuilt from the database at this Convert
};

// Rebuilds the master of the selected kind when it is due: never when Option04 is 0 or the
// logbook database is not the source; otherwise when Check19 is ticked, the master is
// missing, or the database's date, path or the reference period differ from those saved
// with the kind's stamp. The master is written whole or not at all, and the stamp is saved
// only after it. A database that cannot be read is an InputError naming the file (the
// Convert stops; the old master and stamp stay as they were).
WorkedBeforeRebuild rebuild_worked_before(AppState& st, const WorkedBeforeChoice& choice);

// The three readers of the database into "bak_1.txt" in the work folder (kinds 1, 2, 3);
// each returns the number of contacts written (sentinels not counted).
std::int64_t read_hl_hdb_1(AppState& st);
std::int64_t read_hl_hdb_2(AppState& st);
std::int64_t read_hl_hdb_3(AppState& st);
// "bak_1.txt" to "bak_2.txt" (sorted) to "bak_3.txt" (each call and key once).
void sum_bak_2(AppState& st);
// "bak_3.txt" to the master `master`.
void sum_bak_3(AppState& st, const std::filesystem::path& master);

// ---- the look-up ----

// A master held in memory: calls and key lists in file order, with an index that keeps the
// first entry of each call. The calls and keys are views into the table's own copy of the
// master's text (shared by copies of the table).
struct WorkedBeforeTable {
    std::vector<std::string_view> bak_calls;
    std::vector<std::string_view> bak_keys;
    CallIndex first_of;  // call -> index of its first entry in bak_calls
    std::shared_ptr<const void> store;  // what the views point into
    std::size_t bak_calls_kazu_p() const { return bak_calls.size(); }
};

// Loads a master (written by the rebuild step) into a table. A master that cannot be read
// is an InputError.
WorkedBeforeTable sum_bak_4_bas_p(AppState& st, const std::filesystem::path& master);

// The 1-based position of the contact's key in the call's key list as Check04 (same band)
// and Check05 (same mode) mask them; 0 when absent.
std::size_t match_band_mode(std::string_view key_list, const BandModeKey& contact, bool Check04, bool Check05);

// Starts fetching what find_worked_call reads for `call` (a hint; answers nothing).
void prefetch_worked_call(const WorkedBeforeTable& table, std::string_view call);

// The hit flag of a contact: 1 when its call (blanks trimmed; with two or more "/" the part
// before the last "/") stands in the table with a matching key, else 0.
int find_worked_call(const WorkedBeforeTable& table, std::string_view call, const BandModeKey& contact,
                     bool Check04, bool Check05);

}  // namespace wavecart
