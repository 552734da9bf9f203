// SPDX-License-Identifier: MIT
#include "store/no_core_dump.h"

namespace Kelvaron {

// Nothing applies: see no_core_dump.h.
void refuseCoreDumps() { }

}  // namespace Kelvaron
