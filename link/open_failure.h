// SPDX-License-Identifier: MIT
// Why a port could not be opened, in words a technician can act on (the red
// status dot's tooltip). Each platform has its own file: open_failure.cpp
// (Linux: the device file and its group), open_failure_windows.cpp (COM ports).
#pragma once

#include <QString>

namespace Kelvaron {

// What went wrong, as far as the advice depends on it.
enum class OpenError {
    NotFound,          // no such port
    PermissionDenied,  // the system refused access
    Other,
};

struct OpenFailure {
    QString portName;
    OpenError error = OpenError::Other;
    QString errorText;              // the system's error text
    bool deviceUsable = false;      // Linux: we may read and write the device file
    QString ownerGroup;             // Linux: the group that owns the device file
    bool outOfDescriptors = false;  // the program or the system had no file descriptor left
};

// The failure to open `portName`, with what the platform knows about the port
// (on Linux the device file behind a name such as ttyUSB0, under /dev).
OpenFailure describeOpenFailure(const QString& portName, OpenError error, const QString& errorText);

// On Linux a permission error on a device we may use means another program
// holds the port (its lock); on one we may not use, the fix is membership of
// the group that owns the device, then logging in again. On Windows access
// denied means another program has the port open (COM ports are opened by one
// program at a time). Without a file descriptor left, it says so: the port
// library reports that as a permission error too.
QString openFailureText(const OpenFailure& failure);

}  // namespace Kelvaron
