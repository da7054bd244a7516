// The end of the program on a signal of the session or the user (SIGTERM at a logout or a
// kill, SIGHUP when the terminal goes, SIGINT from Ctrl+C): the signal only notes itself in
// a pipe, and the event loop, woken by the pipe, ends the program the way the Stop command
// does: nothing is saved, the trace log is closed and kept, and no temporary of an
// unfinished write is left behind.
#pragma once
#include "core/frame/ui.h"

namespace wavecart {

// Routes SIGTERM, SIGINT and SIGHUP into a pipe and has every exit remove the temporaries
// still open; returns the pipe's reading end for the event loop to watch (-1 when no pipe
// could be made: the signals then keep their default action).
int install_end_signals();

// Reads the signal that came through `fd` and ends the program through `ui` with the exit
// status 128 + the signal's number.
[[noreturn]] void end_for_signal(int fd, Ui& ui);

}  // namespace wavecart
