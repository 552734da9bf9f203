// SPDX-License-Identifier: MIT
// The device simulator's pseudo-terminal, announced to the window: a symbolic
// link <runtime dir>/kelvaron/ports/simulator-<pid> -> /dev/pts/N, made by the
// simulator and removed when it exits. The system never lists
// pseudo-terminals, so this is how the window finds one. Plain C++ and POSIX:
// the simulator and the link share it.
//
// The window follows an announcement only inside directories the user owns
// with no access for others (mode 0700), and only to a character device
// /dev/pts/<digits> that the user owns, so an announcement can never make it
// open an arbitrary file.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Kelvaron::PortAnnouncement {

// $XDG_RUNTIME_DIR when it is set to an absolute path, else /run/user/<uid>
// when that directory exists; nothing otherwise (no announcements then).
std::optional<std::string> runtimeDirectory();

// <runtime dir>/kelvaron/ports
std::string portsDirectory(const std::string& runtimeDir);

// Creates <runtime dir>/kelvaron/ports (each level 0700) unless it is there;
// true when it is a directory of the user's own with mode 0700.
bool preparePortsDirectory(const std::string& runtimeDir);

// "simulator-<pid>"
std::string announcementName(pid_t pid);

struct AnnouncedPort {
    std::string name;    // "simulator-1234": what the port list shows
    std::string device;  // "/dev/pts/3": what is opened
};

// The live announcements in the runtime directory, by name. One whose process
// is gone or whose terminal is no longer there is stale and left out, as is
// everything when the directories are not the user's own with mode 0700.
std::vector<AnnouncedPort> announcedPorts(const std::string& runtimeDir);

// The simulator's side: announces `device` as this process's port for the
// object's life. Creates the directories (0700) when missing and removes
// stale announcements of earlier simulators first.
class Announcement {
public:
    Announcement(const std::string& runtimeDir, const std::string& device);
    ~Announcement();
    Announcement(const Announcement&) = delete;
    Announcement& operator=(const Announcement&) = delete;

    // The link's full path, or empty when it could not be made (error() says why).
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace Kelvaron::PortAnnouncement
