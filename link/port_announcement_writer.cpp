// SPDX-License-Identifier: MIT
#include "link/port_announcement_writer.h"
#include "link/port_announcement_format.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace Kelvaron::PortAnnouncement {

Announcement::Announcement(const std::string& runtimeDir, const std::string& device)
{
    const std::string where = portsDirectory(runtimeDir);
    const UniqueFd ports = makePortsDirectory(runtimeDir);
    if (!ports.valid()) {
        // path_ stays empty on this return, so the destructor removes nothing.
        error_ = where + " is not a directory of this user's own with mode 0700";
        return;
    }
    const std::string name = announcementName(::getpid());
    // This process's own name goes too, even with a live terminal: an earlier process may have had
    // the same pid, and symlinkat fails with EEXIST on a name that is taken.
    forEachAnnouncement(ports.get(), [&](const std::string& other, pid_t pid, const std::string& terminal) {
        if (other == name || terminal.empty() || !processAlive(pid))
            ::unlinkat(ports.get(), other.c_str(), 0);
    });
    if (::symlinkat(device.c_str(), ports.get(), name.c_str()) != 0) {
        error_ = where + "/" + name + ": " + std::strerror(errno);
        return;
    }
    // Set only once the link exists, since the destructor takes a non-empty path_ to mean there is
    // a link to remove.
    path_ = where + "/" + name;
}

Announcement::~Announcement()
{
    if (!path_.empty())
        ::unlink(path_.c_str());
}

}  // namespace Kelvaron::PortAnnouncement
