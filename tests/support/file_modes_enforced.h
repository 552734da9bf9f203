// SPDX-License-Identifier: MIT
// Makes file modes bind the calling thread while the object lives, also when
// the tests run as root: the thread's effective capabilities lose the ones
// that pass the mode bits, and get them back at the end (the permitted set
// keeps them). So a read-only folder is read-only to the store as to a user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Kelvaron::Test {

class FileModesEnforced {
public:
    FileModesEnforced()
    {
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        const unsigned mask = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        reduced[0].effective &= ~mask;
        active_ = syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~FileModesEnforced()
    {
        if (active_)
            syscall(SYS_capset, &header_, saved_);
    }
    FileModesEnforced(const FileModesEnforced&) = delete;
    FileModesEnforced& operator=(const FileModesEnforced&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};

}  // namespace Kelvaron::Test
