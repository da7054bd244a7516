/*
 * Reads the process's capability sets, clears three of them that override file permissions, and
 * writes the sets back.
 */
#include "tests/support/refused_writes.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wavecart::test {

bool drop_power_over_permissions() {
    if (::geteuid() != 0) return true;
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &head, data) != 0) return false;
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        data[cap / 32].effective &= ~(1u << (cap % 32));
        // Clearing the permitted bit too keeps the process from raising the capability again.
        data[cap / 32].permitted &= ~(1u << (cap % 32));
    }
    return ::syscall(SYS_capset, &head, data) == 0;
}

}  // namespace wavecart::test
