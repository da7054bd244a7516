// Running an outside program as a child process: started from an argument vector (no
// shell) in a chosen folder, waited for with a time-out while the caller keeps its event
// loop alive, its error output kept for the message the user sees.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace wavecart {

struct ChildResult {
    bool started = false;    // the program could be started
    std::string start_error; // why not (when not started), in Japanese
    bool timed_out = false;  // it did not end in time and was stopped
    int exit_code = -1;      // its exit code when it ended by itself
    int signal = 0;          // the signal that ended it, if one did
    std::string output;      // what it wrote to its standard and error output (its last 16 KiB)

    bool succeeded() const { return started && !timed_out && signal == 0 && exit_code == 0; }
};

// Starts `program` with the arguments `args` (argv[0] is the program's path) in the folder
// `cwd`, its standard input empty, and waits until it ends or `timeout` has passed; then
// it is killed. `idle` runs between short waits (the event loop's turn).
ChildResult run_child(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& cwd, std::chrono::milliseconds timeout,
                      const std::function<void()>& idle = {});

}  // namespace wavecart
