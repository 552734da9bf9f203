// SPDX-License-Identifier: MIT
// How one port's configuration ended, for the table and the JSON lines.
#pragma once

#include <QString>

namespace Kelvaron::Provision {

enum class PortVerdict {
    Success,    // the device answered that it saved the configuration
    Refusal,    // the device answered no
    NoAnswer,   // no verdict within the answer time of the last byte
    NotOpened,  // the port could not be opened
    HungUp,     // the port was lost before the device answered
    NotSent,    // the line did not go out whole
};

// "success", "refused", "no answer", "not opened", "hung up", "not sent".
QString verdictName(PortVerdict verdict);

struct PortResult {
    QString port;  // as the table shows it: the name given, or the list's label
    PortVerdict verdict = PortVerdict::NoAnswer;
    QString deviceLine;  // the device's verdict line, without its line end; empty without one
    QString reason;      // why, when it did not end with a device's line; for the technician
    double seconds = 0;  // from opening the port to the end
};

}  // namespace Kelvaron::Provision
