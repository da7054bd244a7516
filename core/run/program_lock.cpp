#include "core/run/program_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace wavecart {

namespace {

LockFaultHook& fault_hook() {
    static LockFaultHook hook;
    return hook;
}

// Opens (or makes) the lock file for reading and writing; where writing it is refused (a
// file of another user, a read-only drive), for reading only.
int open_lock_file(const std::filesystem::path& file) {
    constexpr int kFlags = O_CREAT | O_CLOEXEC | O_NOFOLLOW;
    const int fd = ::open(file.c_str(), O_RDWR | kFlags, 0644);
    if (fd >= 0 || (errno != EACCES && errno != EROFS && errno != EPERM)) return fd;
    return ::open(file.c_str(), O_RDONLY | kFlags, 0644);
}

// Takes an exclusive lock on `fd` without waiting: 0, or the system error number.
int lock_exclusive(int fd) {
    if (const LockFaultHook& hook = fault_hook())
        if (const int err = hook(fd)) return err;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    return rc == 0 ? 0 : errno;
}

}  // namespace

void set_lock_fault_hook(LockFaultHook hook) { fault_hook() = std::move(hook); }

ProgramLock::~ProgramLock() { release(); }

void ProgramLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
    fd_ = -1;
}

ProgramLock::Outcome ProgramLock::take(const std::filesystem::path& folder) {
    release();
    error_number_ = 0;
    const int fd = open_lock_file(folder / kProgramLockFile);
    if (fd < 0) {
        error_number_ = errno;
        return Outcome::CannotOpen;
    }
    const int err = lock_exclusive(fd);
    if (err == 0) {
        fd_ = fd;
        return Outcome::Free;
    }
    ::close(fd);
    if (err == EWOULDBLOCK) return Outcome::Running;
    error_number_ = err;
    return Outcome::Unlocked;
}

}  // namespace wavecart
