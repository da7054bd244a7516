// A stretch of a test run as an ordinary user (nobody), so that permission bits refuse what
// they refuse a user: tests may run as root, for whom they refuse nothing. Only the effective
// user changes; the real and saved users stay root, so root comes back when the object goes.
// Under a user who is not root the test already runs as one, and nothing changes.
#pragma once
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace wavecart::test {

// Why the running (effective) user cannot reach the folder `dir`: pass through every folder
// above it, then read and list `dir` itself. "" when it can. A folder above the test's own
// may be private to its owner (a TMPDIR of root's own, mode 700), which no opening of the
// test's folder to others can mend.
inline std::string unreachable_reason(const std::filesystem::path& dir) {
    const std::filesystem::path target = dir.is_absolute() ? dir : std::filesystem::absolute(dir);
    const std::string who = "the user " + std::to_string(::geteuid());
    std::filesystem::path at = target.root_path();
    for (const auto& part : target.relative_path()) {
        if (::faccessat(AT_FDCWD, at.c_str(), X_OK, AT_EACCESS) != 0)
            return who + " cannot pass through " + at.string() + " to reach " + target.string() + " (" +
                   std::strerror(errno) + ")";
        at /= part;
    }
    if (::faccessat(AT_FDCWD, target.c_str(), R_OK | X_OK, AT_EACCESS) != 0)
        return who + " cannot read and list " + target.string() + " (" + std::strerror(errno) + ")";
    return {};
}

class AsOtherUser {
public:
    static constexpr uid_t kNobody = 65534;

    AsOtherUser() {
        if (::geteuid() != 0) return;
        changed_ = ::seteuid(kNobody) == 0;
        possible_ = changed_;
    }
    ~AsOtherUser() {
        // A test program left as nobody would fail every later test for the wrong reason.
        if (changed_ && ::seteuid(0) != 0) std::abort();
    }
    AsOtherUser(const AsOtherUser&) = delete;
    AsOtherUser& operator=(const AsOtherUser&) = delete;

    // False when the tests run as root and cannot become another user here.
    bool possible() const { return possible_; }

    // Why a test cannot run as the other user on the folder `dir` ("" when it can): the user
    // cannot be taken here, or it cannot reach `dir` (unreachable_reason). A test asks before
    // it starts and skips with this reason, instead of failing for a reason of the machine's.
    static std::string cannot_work_in(const std::filesystem::path& dir) {
        const std::filesystem::path target = std::filesystem::absolute(dir);
        const AsOtherUser user;
        if (!user.possible()) return "cannot run as another user here";
        return unreachable_reason(target);
    }

    // Lets the other user pass through and list `dir` (a test's own folder is often
    // private to its maker).
    static void open_to_others(const std::filesystem::path& dir) {
        using std::filesystem::perms;
        std::filesystem::permissions(dir, perms::others_read | perms::others_exec | perms::group_read |
                                              perms::group_exec,
                                     std::filesystem::perm_options::add);
    }

private:
    bool changed_ = false;
    bool possible_ = true;
};

}  // namespace wavecart::test
