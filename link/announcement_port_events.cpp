// SPDX-License-Identifier: MIT
#include "link/announcement_port_events.h"

#include "link/port_announcement_format.h"
#include "link/port_announcement_reader.h"
#include "link/unique_fd.h"

#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace Kelvaron {

namespace {

// How often the announced processes are looked at: a simulator killed
// outright (SIGKILL) removes no file, so only its process being gone tells.
constexpr long staleCheckNs = 400'000'000;

std::vector<std::string> liveNames(const std::string& runtimeDir)
{
    std::vector<std::string> names;
    for (const PortAnnouncement::AnnouncedPort& port : PortAnnouncement::announcedPorts(runtimeDir))
        names.push_back(port.name);
    return names;
}

// Entries made or removed in the directory (inotify), and a timer that finds
// announcements whose process is gone; one epoll descriptor for both.
class AnnouncementPortEvents : public PortEventSource {
public:
    AnnouncementPortEvents(std::string runtimeDir, UniqueFd poll, UniqueFd entries, UniqueFd timer)
        : runtimeDir_(std::move(runtimeDir)), poll_(std::move(poll)), entries_(std::move(entries)),
          timer_(std::move(timer)), live_(liveNames(runtimeDir_))
    {
    }

    int descriptor() const override { return poll_.get(); }

    // Any entry made or removed may be an announcement: the listing decides.
    // A tick counts only when a process announced is gone.
    bool takeEvents() override
    {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        while (::read(entries_.get(), buffer, sizeof buffer) > 0)
            any = true;
        std::uint64_t ticks = 0;
        const bool ticked = ::read(timer_.get(), &ticks, sizeof ticks) == sizeof ticks;
        if (any || ticked) {
            std::vector<std::string> live = liveNames(runtimeDir_);
            any = any || live != live_;
            live_ = std::move(live);
        }
        return any;
    }

private:
    std::string runtimeDir_;
    UniqueFd poll_, entries_, timer_;
    std::vector<std::string> live_;  // the announcements live at the last look
};

bool addToPoll(int poll, int fd)
{
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = fd;
    return ::epoll_ctl(poll, EPOLL_CTL_ADD, fd, &event) == 0;
}

}  // namespace

std::unique_ptr<PortEventSource> openAnnouncementPortEvents(const std::string& runtimeDir)
{
    if (!PortAnnouncement::preparePortsDirectory(runtimeDir))
        return nullptr;
    UniqueFd entries(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    UniqueFd timer(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC));
    UniqueFd poll(::epoll_create1(EPOLL_CLOEXEC));
    if (entries.get() < 0 || timer.get() < 0 || poll.get() < 0)
        return nullptr;
    const auto events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW;
    if (::inotify_add_watch(entries.get(), PortAnnouncement::portsDirectory(runtimeDir).c_str(), events) < 0)
        return nullptr;
    itimerspec every{};
    every.it_interval.tv_nsec = staleCheckNs;
    every.it_value.tv_nsec = staleCheckNs;
    if (::timerfd_settime(timer.get(), 0, &every, nullptr) < 0)
        return nullptr;
    if (!addToPoll(poll.get(), entries.get()) || !addToPoll(poll.get(), timer.get()))
        return nullptr;
    return std::make_unique<AnnouncementPortEvents>(runtimeDir, std::move(poll), std::move(entries), std::move(timer));
}

}  // namespace Kelvaron
