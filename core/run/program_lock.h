// The lock a running program holds on its program folder, so that a second start on the
// same folder can tell that a program already runs there and leave it alone.
//
// It is an exclusive flock on the file "Wavecart.lock" in the folder, taken at start and held
// until the process ends: the system lets go of it however the process ends, a kill
// included, so a lock left by a killed program never blocks a start. The descriptor is
// closed in every program the process starts, which must not keep the lock alive. The file
// itself stays in the folder: removing it at the end would race with a start that has just
// opened it and would then lock a file that nobody else sees.
//
// The file is opened for reading and writing: on a network file system (NFS) flock is
// carried out as a byte-range lock, and an exclusive one is refused on a descriptor open
// for reading only. A lock file the user may not write (another user made it) is opened
// for reading only, which a local file system locks all the same.
#pragma once
#include <filesystem>
#include <functional>

namespace wavecart {

inline constexpr const char* kProgramLockFile = "Wavecart.lock";

class ProgramLock {
public:
    enum class Outcome {
        Free,        // no other program runs on the folder, and this one holds its lock
        Running,     // another program holds the folder's lock
        CannotOpen,  // the lock file cannot be opened or made (the folder cannot be written)
        Unlocked,    // the file system gives no lock for a reason other than its being held
                     // (no locks kept, none left, not this kind); the start goes on without
    };

    ProgramLock() = default;
    ~ProgramLock();
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    // Takes the lock of `folder`.
    Outcome take(const std::filesystem::path& folder);
    // Lets go of the lock (the process's end does it too).
    void release();
    // The system error number that kept the last take from the lock (CannotOpen, Unlocked);
    // 0 when it took the lock or found it held.
    int error_number() const { return error_number_; }

private:
    int fd_ = -1;
    int error_number_ = 0;
};

// For tests: while a hook is set, each try to lock a lock file asks it first, with the
// descriptor about to be locked; a non-zero answer makes the try fail with that system
// error number, as if the file system had refused it. An empty hook takes it away.
using LockFaultHook = std::function<int(int fd)>;
void set_lock_fault_hook(LockFaultHook hook);

}  // namespace wavecart
