// SPDX-License-Identifier: MIT
// Tells the window when the serial ports may have changed: watches the
// descriptors of its event sources (udev, the simulators' announcements) on
// the window's thread, no thread of its own, and reports a burst of events
// (an adapter with four ports) once, a moment after its first event.
#pragma once

#include "link/port_events.h"

#include <QObject>
#include <QSocketNotifier>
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

    // Watches `source` beside the others; a null source (it could not be
    // opened) is skipped, so the list simply does not follow it.
    void watch(std::unique_ptr<PortEventSource> source);
    void stopWatching();

signals:
    void portsChanged();

private:
    struct Watched {
        std::unique_ptr<PortEventSource> source;
        std::unique_ptr<QSocketNotifier> notifier;  // goes before its source's descriptor
    };
    std::vector<Watched> watched_;
    QTimer settle_;
};

}  // namespace Kelvaron
