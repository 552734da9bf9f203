// SPDX-License-Identifier: MIT
// Both Ethernet pages report their loads and saves with the same lines.
#pragma once

#include "ui/pages/page_table.h"

namespace Kelvaron {

inline constexpr PageMessages ethernetMessages{
    "Ethernet config loaded and UI updated.\n", "Failed to load Ethernet config.\n",
    "Ethernet config saved successfully.\n", "Failed to save Ethernet config.\n"};

}  // namespace Kelvaron
