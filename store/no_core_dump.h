// SPDX-License-Identifier: MIT
// The seal key and the Wi-Fi passphrase are in the program's memory: a core
// dump of it would write them to disk beside the settings. Each platform has
// its file (no_core_dump_linux.cpp, no_core_dump_windows.cpp).
#pragma once

namespace Kelvaron {

// Asks the system to write no core dump of this process, as ssh-agent does.
// Linux: PR_SET_DUMPABLE 0 (no core file, and no other process of the user
// may attach to it) and a core file size limit of 0. Windows writes no dump
// of a crashing program unless an administrator set up Windows Error
// Reporting's local dumps for every program; nothing is changed there.
void refuseCoreDumps();

}  // namespace Kelvaron
