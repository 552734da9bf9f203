// SPDX-License-Identifier: MIT
#include "store/no_core_dump.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace Kelvaron {

void refuseCoreDumps()
{
    // Either is enough for a core file; a handler set by the administrator
    // (a pipe in /proc/sys/kernel/core_pattern) honours the first.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
}

}  // namespace Kelvaron
