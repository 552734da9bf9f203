// SPDX-License-Identifier: MIT
#include "link/announcement_port_events.h"

#include "link/port_announcement_format.h"
#include "link/port_announcement_reader.h"

#include <sys/inotify.h>
#include <unistd.h>

namespace Kelvaron {

namespace {

// Owns the descriptor and closes it once; a copy would close the same number a second time.
class AnnouncementPortEvents : public PortEventSource {
public:
    explicit AnnouncementPortEvents(int fd) : fd_(fd) { }
    ~AnnouncementPortEvents() override { ::close(fd_); }
    AnnouncementPortEvents(const AnnouncementPortEvents&) = delete;
    AnnouncementPortEvents& operator=(const AnnouncementPortEvents&) = delete;

    int descriptor() const override { return fd_; }

    // Any entry made or removed may be an announcement: the listing decides.
    bool takeEvents() override
    {
        alignas(inotify_event) char buffer[4096];
        bool any = false;
        // Reads until the queue is empty, which a non-blocking descriptor reports as an error
        // instead of waiting. Events left unread would keep the descriptor readable.
        while (::read(fd_, buffer, sizeof buffer) > 0)
            any = true;
        return any;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<PortEventSource> openAnnouncementPortEvents(const std::string& runtimeDir)
{
    // Comes first because a watch can only be put on a directory that exists.
    if (!PortAnnouncement::preparePortsDirectory(runtimeDir))
        return nullptr;
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return nullptr;
    // Takes over the descriptor before the watch is added, so the failure return below closes it.
    auto source = std::make_unique<AnnouncementPortEvents>(fd);
    // Renames count as well as creations and deletions. The last two flags make the watch fail if
    // the path is not a directory or is a symbolic link.
    const auto events = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW;
    if (::inotify_add_watch(fd, PortAnnouncement::portsDirectory(runtimeDir).c_str(), events) < 0)
        return nullptr;
    return source;
}

}  // namespace Kelvaron
