// SPDX-License-Identifier: MIT
#include "link/serial_port.h"

namespace Kelvaron {

// Picks the advice by the kind of loss: a failed read points to the cable and the adapter, any
// other value to an unplugged adapter.
QString connectionLostText(PortLoss loss)
{
    if (loss == PortLoss::ReadFailed)
        return "Connection lost: the port could not be read. Check the cable and the adapter, then refresh the "
               "list and select the port again.";
    return "Connection lost: the port is no longer available. Check that the adapter is plugged in, then refresh "
           "the list and select the port again.";
}

}  // namespace Kelvaron
