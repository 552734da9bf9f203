// SPDX-License-Identifier: MIT
// A file descriptor closed when its holder goes; moved, never copied.
#pragma once

#include <unistd.h>

#include <utility>

namespace Kelvaron {

class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) { }
    ~UniqueFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) { }
    UniqueFd& operator=(UniqueFd&&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Gives the descriptor up without closing it.
    void release() { fd_ = -1; }

private:
    int fd_;
};

}  // namespace Kelvaron
