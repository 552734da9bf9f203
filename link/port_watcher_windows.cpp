// SPDX-License-Identifier: MIT
// The port watcher on Windows. Ports have no descriptor to wait on here, and
// WM_DEVICECHANGE does not come for every kind of port (nor under Wine), so
// each source is asked once a second; the registry's list of COM ports is
// the system's source.
#include "link/port_listing.h"
#include "link/port_watcher.h"

namespace Kelvaron {

namespace {

constexpr std::chrono::milliseconds askEvery{1000};

// A change in the registered COM ports since the last ask.
class RegisteredPortEvents final : public PortEventSource {
public:
    RegisteredPortEvents() : listed_(listPortEntries()) { }
    int descriptor() const override { return -1; }
    bool takeEvents() override
    {
        std::vector<PortEntry> now = listPortEntries();
        if (now == listed_)
            return false;
        listed_ = std::move(now);
        return true;
    }

private:
    std::vector<PortEntry> listed_;
};

}  // namespace

void PortWatcher::watchSystemPorts() { watch(std::make_unique<RegisteredPortEvents>()); }

void PortWatcher::watch(std::unique_ptr<PortEventSource> source)
{
    if (!source)
        return;
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(askEvery);
    PortEventSource* events = source.get();
    connect(timer.get(), &QTimer::timeout, this, [this, events] { takeEvents(*events); });
    timer->start();
    watched_.push_back({std::move(source), std::move(timer)});
}

}  // namespace Kelvaron
