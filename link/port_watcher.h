// SPDX-License-Identifier: MIT
// Tells the window when the serial ports may have changed: watches its event
// sources on the window's thread, no thread of its own, and reports a burst
// of events (an adapter with four ports) once, a moment after its first
// event. Each platform has its own file for the sources and their waking:
// port_watcher_linux.cpp (udev and the simulators' announcements, woken by
// their descriptors) and port_watcher_windows.cpp (the registry's list of COM
// ports, asked once a second).
#pragma once

#include "link/port_events.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <memory>
#include <vector>

namespace Kelvaron {

class PortWatcher : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds settleTime{200};

    explicit PortWatcher(QObject* parent = nullptr);
    ~PortWatcher() override;

    // Watches the system's sources of port events beside any others.
    void watchSystemPorts();

    // Watches `source` beside the others; a null source (it could not be
    // opened) is skipped, so the list simply does not follow it.
    void watch(std::unique_ptr<PortEventSource> source);
    void stopWatching();

signals:
    void portsChanged();

private:
    void takeEvents(PortEventSource& source);

    struct Watched {
        std::unique_ptr<PortEventSource> source;
        // What calls takeEvents when events may wait: a socket notifier on
        // the descriptor, or a timer; it goes before its source.
        std::unique_ptr<QObject> waker;
    };
    std::vector<Watched> watched_;
    QTimer settle_;
};

}  // namespace Kelvaron
