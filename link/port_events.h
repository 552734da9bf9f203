// SPDX-License-Identifier: MIT
// A source of "the serial ports may have changed" events for the port list:
// a call that reads them and, on Linux, a descriptor that turns readable when
// events wait. The window's watcher (port_watcher.h) takes them on its own
// thread; udev and the registry are the systems' sources, the tests use a fake.
#pragma once

namespace Kelvaron {

class PortEventSource {
public:
    virtual ~PortEventSource() = default;

    // Readable while events wait. Not used on Windows, where the watcher
    // asks takeEvents() once a second instead (-1 there).
    virtual int descriptor() const = 0;

    // Reads every waiting event; true when one of them added or removed a port.
    virtual bool takeEvents() = 0;
};

}  // namespace Kelvaron
