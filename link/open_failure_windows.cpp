// SPDX-License-Identifier: MIT
#include "link/open_failure.h"

namespace Kelvaron {

OpenFailure describeOpenFailure(const QString& portName, OpenError error, const QString& errorText)
{
    // A COM port is one program's at a time: access denied means it is taken.
    return {portName, error, errorText, error != OpenError::PermissionDenied, {}};
}

QString openFailureText(const OpenFailure& failure)
{
    QString head = QString("Cannot open %1: %2").arg(failure.portName, failure.errorText);
    switch (failure.error) {
    case OpenError::PermissionDenied:
        return head + ". Another program is using the port; close it there and select the port again.";
    case OpenError::NotFound:
        return head
               + ". The port is not there: check that the adapter is plugged in, then refresh the list and "
                 "select the port again.";
    case OpenError::Other:
        break;
    }
    return head;
}

}  // namespace Kelvaron
