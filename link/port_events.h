// SPDX-License-Identifier: MIT
// A source of "the serial ports may have changed" events for the port list:
// a descriptor that turns readable when events wait, and a call that reads
// them. The window watches the descriptor on its own thread; udev is the
// system's source, the tests use a fake.
#pragma once

namespace Kelvaron {

class PortEventSource {
public:
    virtual ~PortEventSource() = default;

    // Readable while events wait.
    virtual int descriptor() const = 0;

    // Reads every waiting event; true when one of them added or removed a port.
    virtual bool takeEvents() = 0;
};

}  // namespace Kelvaron
