// SPDX-License-Identifier: MIT
// The simulator's side of the port announcements
// (link/port_announcement_format.h).
#pragma once

#include <string>

namespace Kelvaron::PortAnnouncement {

// Announces `device` as this process's port for the object's life. Creates
// the directories (0700) when missing and removes stale announcements of
// earlier simulators first.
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
