// SPDX-License-Identifier: MIT
// What the watcher does on every platform; how it is woken is in
// port_watcher_linux.cpp and port_watcher_windows.cpp.
#include "link/port_watcher.h"

namespace Kelvaron {

PortWatcher::PortWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleTime);
    connect(&settle_, &QTimer::timeout, this, &PortWatcher::portsChanged);
}

PortWatcher::~PortWatcher() = default;

void PortWatcher::takeEvents(PortEventSource& source)
{
    if (source.takeEvents() && !settle_.isActive())
        settle_.start();
}

void PortWatcher::stopWatching()
{
    watched_.clear();
    settle_.stop();
}

}  // namespace Kelvaron
