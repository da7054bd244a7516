// Writes refused through the file writer's test seam while the object lives, as a full disk
// or a read-only folder would refuse them (tests may run as root, where permission bits do
// not stop a write).
#pragma once
#include "core/frame/atomic_file.h"

#include <filesystem>
#include <string>

namespace wavecart::test {

// Takes from a process running as root (a forked child) the powers to pass over permission
// bits, so that a folder without write bits refuses it every create, rename and delete, as it
// refuses a user; it stays root (the owner of the records). Under another user the bits
// refuse already. False when the powers could not be taken.
bool drop_power_over_permissions();

class RefusedWrites {
public:
    // Every `step` of a write whose target's file name is `name` fails with `error_number`.
    RefusedWrites(std::string name, WriteStep step, int error_number) {
        set_write_fault_hook([name, step, error_number](WriteStep s, const std::filesystem::path& target) {
            return s == step && target.filename() == name ? error_number : 0;
        });
    }
    ~RefusedWrites() { set_write_fault_hook({}); }
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;
};

}  // namespace wavecart::test
