// SPDX-License-Identifier: MIT
#include "link/serial_port.h"

namespace Kelvaron {

QString connectionLostText(PortLoss loss, const QString& systemText)
{
    // Both values go in with one arg() call, so a %1 or %2 inside systemText is left as it is.
    return QString("Connection lost: the port %1 (%2). Refresh the list and select the port again.")
        .arg(loss == PortLoss::ReadFailed ? "could not be read" : "is no longer available", systemText);
}

}  // namespace Kelvaron
