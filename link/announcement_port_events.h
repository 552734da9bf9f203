// SPDX-License-Identifier: MIT
// Simulators coming and going: the directory their ports are announced in,
// watched with inotify.
#pragma once

#include "link/port_events.h"

#include <memory>
#include <string>

namespace Kelvaron {

// Watches <runtimeDir>/kelvaron/ports, creating it (0700) when missing;
// nothing when it cannot be watched (the list then shows a simulator started
// later only after REFRESH).
std::unique_ptr<PortEventSource> openAnnouncementPortEvents(const std::string& runtimeDir);

}  // namespace Kelvaron
