// SPDX-License-Identifier: MIT
// Serial adapters plugged in or out, from udev: a monitor of the "tty"
// subsystem on the netlink socket that udev announces its devices on.
#pragma once

#include "link/port_events.h"

#include <memory>

namespace Kelvaron {

// The udev monitor, or nothing when udev cannot be reached (no udev, a
// container): the list then only changes by REFRESH.
std::unique_ptr<PortEventSource> openUdevPortEvents();

}  // namespace Kelvaron
