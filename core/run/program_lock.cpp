#include "core/run/program_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace wavecart {

ProgramLock::~ProgramLock() { release(); }

void ProgramLock::release() {
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor lets go of the lock
    fd_ = -1;
}

ProgramLock::Outcome ProgramLock::take(const std::filesystem::path& folder) {
    release();
    // Opened for reading only: a lock file another user of the folder made can be locked too.
    const int fd = ::open((folder / kProgramLockFile).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return Outcome::CannotOpen;
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return Outcome::Running;
    }
    fd_ = fd;
    return Outcome::Free;
}

}  // namespace wavecart
