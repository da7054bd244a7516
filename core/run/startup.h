// Start-up: the program folder and the work folder, the folders under the program folder,
// the trace log, the settings files (created, read, migrated), the version gates, the
// window-position file, and the choice of the first window.
#pragma once
#include "core/run/app_state.h"
#include "core/frame/clock.h"

#include <string>

namespace wavecart {

// Sets every folder of the run from the program folder: strPath, the work folder Work/,
// Temp_Files/, Error_Log/, Henkan_Result/, Prov/ and the country master's path.
void set_program_folders(AppState& st, const fs::path& program_folder);

// The program's entry point, run once on the program folder (the executable's folder).
// Shows the settings window when the configuration is incomplete or too old, else runs
// the required-file checks and shows the main window. Returns; the windows live on.
// A start on a folder where another program runs says so in a box and ends, before anything
// of the folder is touched; the lock it takes instead is held in st until the program ends.
void Main(AppState& st, const fs::path& program_folder);

// The start time as the trace log's name: yyyymmdd_hhmmss.
std::string start_stamp(const DateTime& t);

// "Temp_Files", "Error_Log" and "Henkan_Result" under the program folder, and the work
// folder, each created when missing. When one cannot be made, a box names the program
// folder as one the program cannot write and the program ends.
void make_work_folders(AppState& st);
void make_folder_if_missing(const fs::path& folder);

// Makes sure the settings files exist, reads them and moves the reference-file time stamps
// of an older saved set into Wavecart_fdt.ini.
void Check_ver(AppState& st);

// Drops the old time-stamp lines ("[Sansyou_files]", "_FileDateTime=") from a settings file
// of the program folder.
void strip_sansyou_lines(AppState& st, const std::string& file_name);

// Copy a settings file of the program folder into the trace log, line by line, followed by
// a line of 32 "="; a missing or empty file copies no line.
void write_Wavecart_cfg_ini(AppState& st);
void write_Wavecart_new_ini(AppState& st);
void write_Wavecart_ini(AppState& st);

// The logbook interface's check: the program's own logbook reader is built in, so it is
// always there. Gives its version number.
long GetThdllVersion();

// The required-file checks of the main path: the masters and history files, then the
// reference files, the logbook database and the contest logger's files, and the main window.
void Main2_bas_1(AppState& st);
void Main2_bas_2(AppState& st);

// The position file's name (fixed, whatever the program file is called).
fs::path position_file(const AppState& st);

// The folder of the Convert's commit records, the work folder (none before the folders are
// set): a start and every Convert first put back the earlier files of a commit a record there
// shows was cut short.
fs::path commit_record_folder(const AppState& st);

}  // namespace wavecart
