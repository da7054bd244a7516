// What the openers of other loggers' files (the contest-logger database, CTESTWIN logs)
// leave for the main window to show: the input label, the count labels, a message, and
// whether the input they leave can be converted.
#pragma once
#include "core/run/app_state.h"

#include <optional>
#include <string>

namespace wavecart {

struct LoggerOpenResult {
    enum class Outcome {
        Opened,     // the file was taken as the input
        Refused,    // the file is not of the expected kind
        Failed,     // the file could not be read or converted
        Cancelled,  // no file was chosen; the previous input stands
    };
    Outcome outcome = Outcome::Cancelled;
    // New caption and colour of the input label lblIn_name (UTF-8); nothing: unchanged.
    std::optional<std::string> lblIn_name;
    int lblIn_name_colour = 0;
    // New caption of the count label Label39 (UTF-8); nothing: unchanged.
    std::optional<std::string> Label39;
    // The input count label Label37 is emptied.
    bool Label37_emptied = false;
    // Why the file could not be used (UTF-8), for a message box; empty when nothing to say.
    std::string message;
    // The input left behind is whole and Convert may run its reader.
    bool convert_allowed = false;
};

// The request shown in the input label when no usable input is chosen.
inline constexpr const char* kInputRequest = "入力ファイルを指定して下さい";

// A file that could not be used: the reason goes to the trace log and the message box, the
// input becomes the request text, so no input is left that Convert could run on.
inline LoggerOpenResult logger_open_failed(AppState& st, const std::string& message) {
    st.trace.line("   " + message);
    st.input.in_name = kInputRequest;
    LoggerOpenResult r;
    r.outcome = LoggerOpenResult::Outcome::Failed;
    r.lblIn_name = kInputRequest;
    r.lblIn_name_colour = 12;
    r.Label37_emptied = true;
    r.message = message;
    r.convert_allowed = false;
    return r;
}

// True when `in_name` names a file (it holds a folder) and an input type is set.
inline bool input_ready(const AppState& st) {
    return st.input.in_name.has_parent_path() && !st.input.f_type.empty();
}

}  // namespace wavecart
