// SPDX-License-Identifier: MIT
// Why a port could not be opened, in words a technician can act on (the red
// status dot's tooltip).
#pragma once

#include <QSerialPort>
#include <QString>

namespace Kelvaron {

struct OpenFailure {
    QString portName;
    QSerialPort::SerialPortError error = QSerialPort::NoError;
    QString errorText;          // the port's error text
    bool deviceUsable = false;  // we may read and write the device file
    QString ownerGroup;         // the group that owns the device file
};

// Looks at the device file behind portName (a name such as ttyUSB0 is under /dev).
OpenFailure describeOpenFailure(const QString& portName, QSerialPort::SerialPortError error, const QString& errorText);

// A permission error on a device we may use means another program holds the
// port (its lock); on one we may not use, the fix on Linux is membership of
// the group that owns the device, then logging in again.
QString openFailureText(const OpenFailure& failure);

}  // namespace Kelvaron
