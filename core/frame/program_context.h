// What every procedure that traps errors reaches: the Ui seam, the trace log and the trace
// log's path (named in the fatal error box). The run's state builds on it; the fatal path
// and the handler wrappers take only this.
#pragma once
#include "core/frame/trace.h"
#include "core/frame/ui.h"

#include <filesystem>

namespace wavecart {

namespace fs = std::filesystem;

struct ProgramContext {
    explicit ProgramContext(Ui& ui_) : ui(ui_) {}
    ProgramContext(const ProgramContext&) = delete;
    ProgramContext& operator=(const ProgramContext&) = delete;

    Ui& ui;
    TraceLog trace;
    fs::path trace_log_path;
};

}  // namespace wavecart
