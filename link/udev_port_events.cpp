// SPDX-License-Identifier: MIT
#include "link/udev_port_events.h"

#include <libudev.h>

#include <cstring>

namespace Kelvaron {

namespace {

struct UdevDeleter {
    void operator()(udev* u) const { udev_unref(u); }
    void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
    void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevDeleter>;

class UdevPortEvents : public PortEventSource {
public:
    UdevPortEvents(UdevPtr<udev> context, UdevPtr<udev_monitor> monitor)
        : context_(std::move(context)), monitor_(std::move(monitor))
    {
    }

    int descriptor() const override { return udev_monitor_get_fd(monitor_.get()); }

    // The monitor's socket does not block: it reads until nothing waits.
    // "change", "bind" and the like leave the list as it is.
    bool takeEvents() override
    {
        bool changed = false;
        while (const UdevPtr<udev_device> device{udev_monitor_receive_device(monitor_.get())}) {
            const char* action = udev_device_get_action(device.get());
            changed = changed || (action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0));
        }
        return changed;
    }

private:
    UdevPtr<udev> context_;
    UdevPtr<udev_monitor> monitor_;
};

}  // namespace

std::unique_ptr<PortEventSource> openUdevPortEvents()
{
    UdevPtr<udev> context{udev_new()};
    if (!context)
        return nullptr;
    // "udev": the events udev sends once its rules have run, so the device
    // file exists with its final rights when the list is read again.
    UdevPtr<udev_monitor> monitor{udev_monitor_new_from_netlink(context.get(), "udev")};
    if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0
        || udev_monitor_enable_receiving(monitor.get()) < 0 || udev_monitor_get_fd(monitor.get()) < 0)
        return nullptr;
    return std::make_unique<UdevPortEvents>(std::move(context), std::move(monitor));
}

}  // namespace Kelvaron
