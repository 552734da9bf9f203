// SPDX-License-Identifier: MIT
// The window's side of the port announcements (link/port_announcement_format.h):
// the simulators' pseudo-terminals that are announced and still live.
#pragma once

#include <string>
#include <vector>

namespace Kelvaron::PortAnnouncement {

// Creates <runtime dir>/kelvaron/ports (each level 0700) unless it is there;
// true when it is a directory of the user's own with mode 0700.
bool preparePortsDirectory(const std::string& runtimeDir);

struct AnnouncedPort {
    std::string name;    // "simulator-1234": what the port list shows
    std::string device;  // "/dev/pts/3": what is opened
};

// The live announcements in the runtime directory, by name. One whose process
// is gone or whose terminal is no longer there is stale and left out, as is
// everything when the directories are not the user's own with mode 0700.
std::vector<AnnouncedPort> announcedPorts(const std::string& runtimeDir);

}  // namespace Kelvaron::PortAnnouncement
