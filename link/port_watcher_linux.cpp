// SPDX-License-Identifier: MIT
// The port watcher on Linux: each source's descriptor wakes it on the
// window's thread.
#include "link/announcement_port_events.h"
#include "link/port_announcement_format.h"
#include "link/port_watcher.h"
#include "link/udev_port_events.h"

#include <QSocketNotifier>

namespace Kelvaron {

// Adapters plugged in or out, and simulators started or stopped.
void PortWatcher::watchSystemPorts()
{
    watch(openUdevPortEvents());
    if (const auto runtimeDir = PortAnnouncement::runtimeDirectory())
        watch(openAnnouncementPortEvents(*runtimeDir));
}

void PortWatcher::watch(std::unique_ptr<PortEventSource> source)
{
    if (!source)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(source->descriptor(), QSocketNotifier::Read);
    PortEventSource* events = source.get();
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, events] { takeEvents(*events); });
    watched_.push_back({std::move(source), std::move(notifier)});
}

}  // namespace Kelvaron
