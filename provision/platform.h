// SPDX-License-Identifier: MIT
// What kelvaron-provision asks of the platform it runs on; each platform has
// its file (platform_linux.cpp, platform_windows.cpp).
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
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

// Whether standard output is open for writing. Closed, the first file the
// program opens would take its place and receive the report.
bool standardOutputWritable();

// A reader of standard output that goes away (`| head -1`) makes a write of
// the report fail with an error, which the program reports, rather than end
// it by a signal that says nothing (SIGPIPE, Linux).
void reportBrokenPipeAsError();

// From now on a request to stop (SIGINT or SIGTERM; on Windows Ctrl+C, or
// Ctrl+Break and the console's closing) calls `stop` on the thread of
// `context` with the exit status it asks for: 130 for SIGINT and Ctrl+C, 143
// for the others.
void onStopRequest(QObject* context, std::function<void(int status)> stop);

// The device behind a port name (links followed), so that two names of one
// device are told; none where the platform cannot tell (COM names).
std::optional<std::uint64_t> deviceNumberOf(const QString& portName);

// The device a port's name stands for, as the results log names it and a
// plan tells two of its rows apart: on Linux the path its links lead to
// (/dev/serial/by-id/... to /dev/ttyUSB0; a bare name is taken in /dev), as
// given when there is no such file; on Windows the COM name in capitals,
// without a \\.\ before it.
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
