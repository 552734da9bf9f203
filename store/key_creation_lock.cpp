// SPDX-License-Identifier: MIT
#include "store/key_creation_lock.h"

#include "store/private_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Kelvaron {

KeyCreationLock KeyCreationLock::tryTake(const std::filesystem::path& directory)
{
    KeyCreationLock lock;
    if (directory.empty()) {
        lock.problem_ = "no home directory for the key lock";
        return lock;
    }
    if (std::string problem = preparePrivateDirectory(directory); !problem.empty()) {
        lock.problem_ = std::move(problem);
        return lock;
    }
    const std::filesystem::path path = directory / fileName;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        lock.problem_ = systemProblem("cannot make key lock", path);
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        lock.heldElsewhere_ = errno == EWOULDBLOCK;
        lock.problem_ = lock.heldElsewhere_ ? "another start of the program is making the key"
                                            : systemProblem("cannot take key lock", path);
        ::close(fd);
        return lock;
    }
    lock.fd_ = fd;
    return lock;
}

KeyCreationLock::KeyCreationLock(KeyCreationLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), heldElsewhere_(other.heldElsewhere_), problem_(std::move(other.problem_))
{
}

KeyCreationLock& KeyCreationLock::operator=(KeyCreationLock&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        heldElsewhere_ = other.heldElsewhere_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

KeyCreationLock::~KeyCreationLock()
{
    if (fd_ >= 0)
        ::close(fd_);  // closing the only descriptor lets the flock go
}

}  // namespace Kelvaron
