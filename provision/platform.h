// SPDX-License-Identifier: MIT
// What kelvaron-provision asks of the platform it runs on; each platform has
// its file (platform_linux.cpp, platform_windows.cpp).
#pragma once

#include <QString>

#include <string>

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

// The device a port's name stands for, so that two names of one device are
// known as one: on Linux the path its links lead to (/dev/serial/by-id/...
// to /dev/ttyUSB0; a bare name is taken in /dev), as given when there is no
// such file; on Windows the COM name in capitals, without a \\.\ before it.
QString resolvedPortName(const QString& port);

// What the system knows of the device behind a resolved port; empty where it
// knows nothing (a pseudo-terminal, a built-in port).
struct DeviceFacts {
    std::string serialNumber;  // the USB serial number
    std::string vendorId;      // four hexadecimal digits, as lsusb shows them
    std::string productId;
    std::string manufacturer;  // the USB device's own strings
    std::string product;
};
DeviceFacts deviceFacts(const QString& resolvedPort);

}  // namespace Kelvaron::Provision
