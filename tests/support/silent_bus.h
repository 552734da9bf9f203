// SPDX-License-Identifier: MIT
// A session bus socket that takes connections into its backlog and never
// speaks: a keychain that never answers, for as long as the object lives.
//
//   SilentBus bus(dir / "bus");
//   ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);  // before the first keychain use
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace Kelvaron::Test {

class SilentBus {
public:
    explicit SilentBus(const std::filesystem::path& path) : path_(path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd_, 16) != 0)
            std::perror("silent bus");
    }
    ~SilentBus() { ::close(fd_); }
    SilentBus(const SilentBus&) = delete;
    SilentBus& operator=(const SilentBus&) = delete;

    std::string address() const { return "unix:path=" + path_.string(); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
};

}  // namespace Kelvaron::Test
