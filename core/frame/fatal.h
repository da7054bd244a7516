// The fatal-error path and the handler wrapper around every procedure that traps errors.
#pragma once
#include "core/frame/program_context.h"
#include "core/frame/errors.h"

#include <string>
#include <string_view>
#include <utility>

namespace wavecart {

// Writes the error description to the trace log, shows the error box and the apology box,
// and ends the program.
[[noreturn]] void ErrorEnd(ProgramContext& st, int number, const std::string& description);

// Shows the apology box and ends the program (forced_end).
[[noreturn]] void ErrorEnd_msg(ProgramContext& st);

// Before an end the user cannot refuse (a fault, a file the program cannot go on without,
// an answer that ends it): what the windows hold unsaved is asked about, once a run
// (ProgramContext::ask_before_forced_end). A save that fails there is told by its own box;
// the end comes all the same.
void settle_before_forced_end(ProgramContext& st);

// settle_before_forced_end, then the program's end.
[[noreturn]] void forced_end(ProgramContext& st, int code);

// Shows bad input, or a file that could not be written, to the user (one box) and writes a
// trace line; the program goes on.
void report_input_error(ProgramContext& st, const InputError& e);

// The box of a file that could not be written, and its trace line; `more` (what was done about
// it) follows the reason in the box. report_input_error shows a WriteError so.
void report_write_error(ProgramContext& st, const WriteError& e, const std::string& more = {});

// Marks a handler wrapper's run; the outermost begins a new command (ProgramContext::command).
class CommandScope {
public:
    explicit CommandScope(ProgramContext& st) : st_(st) {
        if (st_.handler_depth++ == 0) ++st_.command;
    }
    ~CommandScope() { --st_.handler_depth; }
    CommandScope(const CommandScope&) = delete;
    CommandScope& operator=(const CommandScope&) = delete;

private:
    ProgramContext& st_;
};

// Runs a procedure: writes its trace line first (none when it is empty), then the body. An
// InputError is reported and ends only this procedure (returns false); any other exception
// writes `error_line` followed by the error number and takes the fatal path. ProgramEnded
// passes through.
template <class Body>
bool guarded_as(ProgramContext& st, std::string_view trace_line, std::string_view error_line, Body&& body) {
    const CommandScope command(st);
    if (!trace_line.empty()) st.trace.line(trace_line);
    try {
        body();
        return true;
    } catch (const ProgramEnded&) {
        throw;
    } catch (const InputError& e) {
        report_input_error(st, e);
        return false;
    } catch (const std::exception& e) {
        const int number = error_number_of(e);
        st.trace.line(std::string(error_line) + std::to_string(number));
        ErrorEnd(st, number, error_description_of(e));
    }
}

// The usual handler without a trace line of its own, for a handler whose core procedure
// writes the procedure's line itself.
template <class Body>
bool guarded_untraced(ProgramContext& st, Body&& body) {
    return guarded_as(st, {}, "エラー発生 ：\u3000", std::forward<Body>(body));
}

// The usual handler: its error line is "エラー発生 ：　" and the number.
template <class Body>
bool guarded(ProgramContext& st, std::string_view trace_line, Body&& body) {
    return guarded_as(st, trace_line, "エラー発生 ：\u3000", std::forward<Body>(body));
}

}  // namespace wavecart
