// SPDX-License-Identifier: MIT
#include "link/port_watcher.h"

namespace Kelvaron {

PortWatcher::PortWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(settleTime);
    connect(&settle_, &QTimer::timeout, this, &PortWatcher::portsChanged);
}

PortWatcher::~PortWatcher() = default;

void PortWatcher::watch(std::unique_ptr<PortEventSource> source)
{
    if (!source)
        return;
    auto notifier = std::make_unique<QSocketNotifier>(source->descriptor(), QSocketNotifier::Read);
    PortEventSource* events = source.get();
    connect(notifier.get(), &QSocketNotifier::activated, this, [this, events] {
        if (events->takeEvents() && !settle_.isActive())
            settle_.start();
    });
    watched_.push_back({std::move(source), std::move(notifier)});
}

void PortWatcher::stopWatching()
{
    watched_.clear();
    settle_.stop();
}

}  // namespace Kelvaron
