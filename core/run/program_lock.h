// The lock a running program holds on its program folder, so that a second start on the
// same folder can tell that a program already runs there and leave it alone.
//
// It is an exclusive flock on the file "Wavecart.lock" in the folder, taken at start and held
// until the process ends: the system lets go of it however the process ends, a kill
// included, so a lock left by a killed program never blocks a start. The descriptor is
// closed in every program the process starts, which must not keep the lock alive. The file
// itself stays in the folder: removing it at the end would race with a start that has just
// opened it and would then lock a file that nobody else sees.
#pragma once
#include <filesystem>

namespace wavecart {

inline constexpr const char* kProgramLockFile = "Wavecart.lock";

class ProgramLock {
public:
    enum class Outcome {
        Free,        // no other program runs on the folder; the start goes on
        Running,     // another program holds the folder's lock
        CannotOpen,  // the lock file cannot be opened or made (the folder cannot be written)
    };

    ProgramLock() = default;
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock of `folder`. On a file system that keeps no locks the start goes on
    // without one (Free).
    Outcome take(const std::filesystem::path& folder);
    // Lets go of the lock (the process's end does it too).
    void release();

private:
    int fd_ = -1;
};

}  // namespace wavecart
