// A stretch of a test run as an ordinary user (nobody), so that permission bits refuse what
// they refuse a user: tests may run as root, for whom they refuse nothing. Only the effective
// user changes; the real and saved users stay root, so root comes back when the object goes.
// Under a user who is not root the test already runs as one, and nothing changes.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace wavecart::test {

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
