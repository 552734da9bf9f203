// SPDX-License-Identifier: MIT
// The device simulator's pseudo-terminal, announced to the window: a symbolic
// link <runtime dir>/kelvaron/ports/simulator-<pid> -> /dev/pts/N, made by the
// simulator and removed when it exits. The system never lists
// pseudo-terminals, so this is how the window finds one. Plain C++ and POSIX:
// what the reader (the link) and the writer (the simulator) agree on: where
// the announcements are, what they are named and what they lead to.
//
// Only directories the user owns with no access for others (mode 0700) are
// followed, and only to a character device /dev/pts/<digits> that the user
// owns, so an announcement can never make the window open an arbitrary file.
#pragma once

#include "link/unique_fd.h"

#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace Kelvaron::PortAnnouncement {

// $XDG_RUNTIME_DIR when it is set to an absolute path, else /run/user/<uid>
// when that directory exists; nothing otherwise (no announcements then).
std::optional<std::string> runtimeDirectory();

// <runtime dir>/kelvaron/ports
std::string portsDirectory(const std::string& runtimeDir);

// "simulator-<pid>"
std::string announcementName(pid_t pid);

// The ports directory, opened when it and <runtime dir>/kelvaron are
// directories of the user's own with mode 0700; invalid otherwise.
UniqueFd openPortsDirectory(const std::string& runtimeDir);

// The same, creating each level (0700) first unless it is there.
UniqueFd makePortsDirectory(const std::string& runtimeDir);

// Whether the process that made an announcement is still there.
bool processAlive(pid_t pid);

// Calls visit(name, pid, terminal) for each announcement in the directory;
// `terminal` is empty when the link does not lead to a terminal of ours.
using AnnouncementVisit = std::function<void(std::string name, pid_t pid, std::string terminal)>;
void forEachAnnouncement(int dirFd, const AnnouncementVisit& visit);

}  // namespace Kelvaron::PortAnnouncement
