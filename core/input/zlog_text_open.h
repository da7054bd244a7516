// The format check of zLog text logs at open: an ALL file starts with "zLog for Windows",
// a TXT file with "mon day time  callsign"; the first letter of the extension tells which.
#pragma once
#include "core/run/app_state.h"
#include "core/input/input_open.h"
#include "core/input/open_check.h"

#include <string>

namespace wavecart {

// Failure texts for the input label (UTF-8).
inline constexpr const char* kNotZlogText = "zlogのﾃｷｽﾄﾌｧｲﾙではありません！";

// The type of a zLog text log: "all" or "txt" when its first line passes the check of the
// type its extension names, "" otherwise. Reads only the first line; an unreadable file
// throws.
std::string check_zlog_text(const fs::path& path);

enum class OpenOutcome {
    Opened,       // the input is taken
    WrongFormat,  // the check failed: the label shows kNotZlogText
    Unreadable,   // the file cannot be read: the label shows kAskForInputFile
};

struct ZlogTextOpenResult {
    OpenOutcome outcome = OpenOutcome::Unreadable;
    std::string label;    // UTF-8 failure text for the input label; empty when opened
    std::string message;  // UTF-8 message to show (a log without contacts), else empty
    bool year_box_enabled = false;  // the contest-year box: on for TXT logs, whose lines carry no year
    InputShown shown;     // when opened
};

// Checks the chosen file and, when it passes, makes it the input: in_name, in_name_save,
// f_type, every derived name and the record count; the Cabrillo follow-up flag is cleared.
// A file whose first line passes but whose contact lines the reader would refuse (a control
// byte, a line cut before the mode column) is the reader's InputError, naming the line. A
// file that fails leaves st.input exactly as it was.
ZlogTextOpenResult open_zlog_text(AppState& st, const fs::path& chosen);

}  // namespace wavecart
