// SPDX-License-Identifier: MIT
#include "link/port_announcement_reader.h"
#include "link/port_announcement_format.h"

#include <algorithm>
#include <utility>

namespace Kelvaron::PortAnnouncement {

bool preparePortsDirectory(const std::string& runtimeDir) { return makePortsDirectory(runtimeDir).valid(); }

std::vector<AnnouncedPort> announcedPorts(const std::string& runtimeDir)
{
    // The pid is kept beside each entry so the sort compares numbers: simulator-999 comes before
    // simulator-1000, which a sort on the names would reverse.
    std::vector<std::pair<pid_t, AnnouncedPort>> found;
    // This only opens the directory and never creates it, so before any preparePortsDirectory or
    // simulator run the list is simply empty.
    const UniqueFd ports = openPortsDirectory(runtimeDir);
    if (!ports.valid())
        return {};
    forEachAnnouncement(ports.get(), [&](std::string name, pid_t pid, std::string terminal) {
        if (!terminal.empty() && processAlive(pid))
            found.push_back({pid, {std::move(name), std::move(terminal)}});
    });
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AnnouncedPort> result;
    for (auto& entry : found)
        result.push_back(std::move(entry.second));
    return result;
}

}  // namespace Kelvaron::PortAnnouncement
