// Bind mounts for tests of a folder that is a mounted file system (a stick, a share): where
// the test may mount (as root, in a namespace that allows it) a folder is mounted over another
// and taken away again, as a stick is mounted and unmounted at its mount point.
#pragma once
#include <filesystem>
#include <sys/mount.h>

namespace wavecart::test {

// Mounts `source` at `at`; false where mounting is not allowed here.
inline bool bind_mount(const std::filesystem::path& source, const std::filesystem::path& at) {
    return ::mount(source.c_str(), at.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

inline bool unmount(const std::filesystem::path& at) { return ::umount2(at.c_str(), 0) == 0; }

}  // namespace wavecart::test
