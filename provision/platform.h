// SPDX-License-Identifier: MIT
// What kelvaron-provision asks of the platform it runs on; each platform has
// its file (platform_linux.cpp, platform_windows.cpp).
#pragma once

namespace Kelvaron::Provision {

// Opens the Wi-Fi passphrase with the key the window seals it with on this
// platform: on Linux the key file (the store's own source, the desktop
// keychain never asked), on Windows the user's data protection.
void installPassphraseKey();

// Readies the terminal that standard output and standard error write to, if
// any, before the first line: on Windows the console is asked to show UTF-8
// and to process escape codes, and is set back when the program ends; on
// Linux there is nothing to do.
void prepareTerminal();

// Whether standard output is a terminal that shows the progress line (its
// escape codes), rather than a file or a pipe: on Windows a console whose
// escape-code processing is on, so the classic console without it gets the
// plain lines.
bool standardOutputIsTerminal();

}  // namespace Kelvaron::Provision
