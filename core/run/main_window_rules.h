// The decisions behind the main window's enabling and captions, as plain functions over the
// run's state and the files that exist: the Convert gate, which display commands have a
// file, the logbook database's short name, the name-master count and the window caption
// with the reference period. The window applies the results to its controls.
#pragma once
#include "core/run/app_state.h"

#include <optional>
#include <string>
#include <string_view>

namespace wavecart {

// The status text that keeps Convert closed while both the state-name item and provinces
// are asked for (UTF-8).
inline constexpr std::string_view kStateOrProvinceWarning = "州名 又は Province のどちらかにして下さい。";

// A path counts as chosen when it holds a folder separator: an opener that fails leaves a
// message text without one.
bool is_path_text(const fs::path& path);

// The Convert gate for the province option's check-box value `check5` (0, 1; another value
// leaves the gate as it is: nothing) and the status line's caption.
std::optional<bool> convert_gate(const AppState& st, int check5, std::string_view status_caption);

// Which output display commands have their file.
struct OutputFiles {
    bool out_dir_set = false;  // the input's folder is known
    bool con_n = false;        // output file 1 exists
    bool ham_n = false;        // output file 2 exists
    bool dup = false;          // the duplicate-check list exists
};

// Refreshes the duplicate-check list's name from the chosen input (kept when the input no
// longer exists) and tells which output files exist.
OutputFiles find_output_files(AppState& st);

// The short name of the logbook database: the first six bytes of its file name (extension
// included, never splitting a double-byte character) followed by ".hdb". CP932 in and out.
std::string hdb_short_name_of(const std::string& hamlog_hdb_dir);

// The number of name masters in `dir` (CP932 folder text): "name_mas.txt" and
// "name_mas1.txt" to "name_mas7.txt", names matched without regard to case.
int name_master_count(const std::string& name_mas_dir);

// The caption of the name-master frame for that count; nothing when the frame keeps its
// design caption (no master). UTF-8.
std::optional<std::string> name_master_caption(const std::string& name_mas_dir, int count);

// Brings End_date up to today when the period always ends today, and gives the first
// caption of the main window with the reference period (UTF-8). Writes its trace line.
std::string start_Get_Date(AppState& st);

// The main window's caption as the end of its load sets it (UTF-8).
std::string load_caption(const std::string& Start_date, const std::string& End_date);

}  // namespace wavecart
