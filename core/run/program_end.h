// The orderly end of the program and the work-file clean-up.
#pragma once
#include "core/run/app_state.h"

namespace wavecart {

// Saves the remarks phrases, deletes the work files, closes the trace log (deleting it when
// it holds no line with "エラー発生") and ends the program.
[[noreturn]] void End_Shori(AppState& st);

// Deletes the work files, counts the run (every tenth asks for feedback) and writes the
// saved settings set. Runs at the orderly end and at the start of every conversion.
void tmp_file_Del(AppState& st);

// The program's own work folder, where the pattern deletions happen.
fs::path work_folder(const AppState& st);

}  // namespace wavecart
