// What every input opener does with the chosen file: the check that it can be read at all,
// and, once its format check has passed, the input description and every derived name, the
// record count and the texts the main window shows for them.
#pragma once
#include "core/run/app_state.h"

#include <optional>
#include <string>

namespace wavecart {

struct InputShown {
    std::string input_label;  // UTF-8: the input path fitted into 40 bytes
    bool count_set = false;   // false for the types whose openers show their own count
    std::string count_label;     // UTF-8: the count right-aligned in four places and "　件"
    std::string progress_label;  // UTF-8: the count of the look-up progress label
    bool output1_exists = false;  // output file 1 ("_cn.csv")
    bool output2_exists = false;  // output file 2 ("_hn.csv")
    bool dup_exists = false;      // the duplicate list
    bool mng_result_exists = false;  // the manager look-up log, longer than 0 bytes
    bool ref_contest = false;        // the path holds "REF" in any letter case
};

// Throws an InputError naming the chosen file, with the reason in Japanese, when it is no
// regular file (a folder, a named pipe, a device, a socket) or it cannot be opened for reading
// or its first byte cannot be read: a file its user may not read, a drive that fails to read.
// Nothing is opened that is not a regular file, so no pipe holds the window. Every log opener
// checks its chosen file so before anything else, so that such a file is told as unreadable
// rather than refused as a file of another format, silently dropped or waited on. An empty
// file passes.
void check_input_readable(const fs::path& path);

// The count as the count label shows it: right-aligned in four places (a longer number
// whole), then a full-width blank and "件".
std::string count_label_text(long count);

// The procedure every opener runs after its check: in_name_save := in_name, out_dir and the
// derived names from in_name, the record count by f_type into in_rec_count, the
// received-exchange analysis of the previous input reset (the opener scans this log after
// it, where its format is scanned), and three trace lines. in_name must name the chosen
// file; when the count fails, nothing of the analysis is touched.
InputShown Disp_in_name(AppState& st);

}  // namespace wavecart
