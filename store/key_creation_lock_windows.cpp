// SPDX-License-Identifier: MIT
// The key creation lock on Windows: LockFileEx on the lock file. The lock
// file's handle is kept as a C runtime descriptor, so the class is the same
// on both platforms; closing it lets the lock go.
#include "store/key_creation_lock.h"

#include "store/private_directory.h"

#include <io.h>
#include <windows.h>

#include <utility>

namespace Kelvaron {

KeyCreationLock KeyCreationLock::tryTake(const std::filesystem::path& directory)
{
    KeyCreationLock lock;
    if (directory.empty()) {
        lock.problem_ = "no application data folder for the key lock";
        return lock;
    }
    if (std::string problem = preparePrivateDirectory(directory); !problem.empty()) {
        lock.problem_ = std::move(problem);
        return lock;
    }
    const std::filesystem::path path = directory / fileName;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        lock.problem_ = systemProblem("cannot make key lock", path);
        return lock;
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        lock.heldElsewhere_ = ::GetLastError() == ERROR_LOCK_VIOLATION;
        lock.problem_ = lock.heldElsewhere_ ? "another start of the program is making the key"
                                            : systemProblem("cannot take key lock", path);
        ::CloseHandle(file);
        return lock;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd < 0) {
        lock.problem_ = "cannot keep key lock " + quotedPath(path);
        ::CloseHandle(file);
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
            ::_close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        heldElsewhere_ = other.heldElsewhere_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

KeyCreationLock::~KeyCreationLock()
{
    if (fd_ >= 0)
        ::_close(fd_);  // closing the handle lets the lock go
}

}  // namespace Kelvaron
