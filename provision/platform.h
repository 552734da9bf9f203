// SPDX-License-Identifier: MIT
// What kelvaron-provision asks of the platform it runs on; each platform has
// its file (platform_linux.cpp, platform_windows.cpp).
#pragma once

namespace Kelvaron::Provision {

// Opens the Wi-Fi passphrase with the key the window seals it with on this
// platform: on Linux the key file (the store's own source, the desktop
// keychain never asked), on Windows the user's data protection.
void installPassphraseKey();

// Whether standard output is a terminal (a console on Windows) that shows
// the progress line, rather than a file or a pipe.
bool standardOutputIsTerminal();

}  // namespace Kelvaron::Provision
