// SPDX-License-Identifier: MIT
#include "provision/append_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace Kelvaron::Provision {

namespace {

class PosixAppendFile final : public AppendFile {
public:
    explicit PosixAppendFile(int fd) : fd_(fd) { }
    ~PosixAppendFile() override { ::close(fd_); }
    PosixAppendFile(const PosixAppendFile&) = delete;
    PosixAppendFile& operator=(const PosixAppendFile&) = delete;

    bool append(std::string_view record, std::string& problem) override
    {
        ssize_t written = -1;
        // Interrupted before a byte went out, the write is tried again whole.
        do {
            written = ::write(fd_, record.data(), record.size());
        } while (written < 0 && errno == EINTR);
        if (written < 0) {
            problem = std::strerror(errno);
            return false;
        }
        if (static_cast<std::size_t>(written) != record.size()) {
            problem = "only " + std::to_string(written) + " of its " + std::to_string(record.size())
                      + " bytes were written (the disk may be full)";
            return false;
        }
        return true;
    }

private:
    int fd_;
};

}  // namespace

std::unique_ptr<AppendFile> openAppendFile(const std::string& path, std::string& problem)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        problem = std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<PosixAppendFile>(fd);
}

}  // namespace Kelvaron::Provision
