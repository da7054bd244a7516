// What every procedure that traps errors reaches: the Ui seam, the trace log and the trace
// log's path (named in the fatal error box). The run's state builds on it; the fatal path
// and the handler wrappers take only this.
#pragma once
#include "core/frame/trace.h"
#include "core/frame/ui.h"

#include <filesystem>
#include <functional>

namespace wavecart {

namespace fs = std::filesystem;

struct ProgramContext {
    explicit ProgramContext(Ui& ui_) : ui(ui_) {}
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    Ui& ui;
    TraceLog trace;
    fs::path trace_log_path;
    // Something happened that the trace log must tell after the end (as an error does).
    bool keep_trace_log = false;
    // The user's command under way (a start, one Convert, one click): each outermost run of
    // a handler wrapper begins the next; the handlers it runs in turn belong to it.
    long command = 0;
    int handler_depth = 0;  // handler wrappers running now, one inside another
    // Asks about what the windows hold unsaved (a grid editor's edits) before an end the user
    // cannot refuse; the window side sets it. settle_before_forced_end runs it once a run.
    std::function<void()> ask_before_forced_end;
    bool asked_before_forced_end = false;
};

}  // namespace wavecart
