// SPDX-License-Identifier: MIT
#include "link/open_failure.h"

#include <QFileInfo>

#include <unistd.h>

namespace Kelvaron {

// Records the state of a port's device file when opening it failed, and turns that record into
// advice. The access check and group lookup happen while describing; the wording uses only the
// stored values.
OpenFailure describeOpenFailure(const QString& portName, OpenError error, const QString& errorText)
{
    const QString location = portName.startsWith('/') ? portName : "/dev/" + portName;
    const QFileInfo device(location);
    return {portName, error, errorText, ::access(location.toLocal8Bit().constData(), R_OK | W_OK) == 0, device.group()};
}

QString openFailureText(const OpenFailure& failure)
{
    // Both values go in with one call, so a "%2" inside the port name is not replaced.
    QString head = QString("Cannot open %1: %2").arg(failure.portName, failure.errorText);
    if (failure.error != OpenError::PermissionDenied)
        return head;
    if (failure.deviceUsable)
        return head + ". Another program is using the port; close it there and select the port again.";
    // The group is empty when the system could not name it.
    const QString group = failure.ownerGroup.isEmpty() ? QString("dialout") : failure.ownerGroup;
    return head
           + QString(". On Linux, make your user a member of the group that owns the port "
                     "(here %1, usually dialout): sudo usermod -aG %1 $USER, then log out "
                     "and log in again.")
                 .arg(group);
}

}  // namespace Kelvaron
