// SPDX-License-Identifier: MIT
// The key creation lock's steps that are the same on every platform; the
// lock file itself is the platform's (store/key_lock_file.h).
#include "store/key_creation_lock.h"

#include "store/key_lock_file.h"
#include "store/private_directory.h"

#include <utility>

namespace Kelvaron {

// Takes the key creation lock in a single try and holds it for as long as the object lives.
// tryTake() checks and prepares the directory, then has the platform's KeyLockFile::take() open
// and lock the file, and copies its outcome into the object. The descriptor has one owner at a
// time, and closing it lets the lock go.
std::string KeyLockFile::refusal(bool heldElsewhere, const std::filesystem::path& path)
{
    return heldElsewhere ? "another start of the program is making the key"
                         : systemProblem("cannot take key lock", path);
}

KeyCreationLock KeyCreationLock::tryTake(const std::filesystem::path& directory)
{
    KeyCreationLock lock;
    // Without this check the path would be the bare file name, and the lock would land in the
    // current directory.
    if (directory.empty()) {
        lock.problem_ = std::string(missingDirectory) + " for the key lock";
        return lock;
    }
    if (std::string problem = preparePrivateDirectory(directory); !problem.empty()) {
        lock.problem_ = std::move(problem);
        return lock;
    }
    KeyLockFile::Taken taken = KeyLockFile::take(directory / fileName);
    lock.fd_ = taken.fd;
    lock.heldElsewhere_ = taken.heldElsewhere;
    lock.problem_ = std::move(taken.problem);
    return lock;
}

// The source is left with -1, so its destructor does not close the descriptor that moved here.
KeyCreationLock::KeyCreationLock(KeyCreationLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), heldElsewhere_(other.heldElsewhere_), problem_(std::move(other.problem_))
{
}

KeyCreationLock& KeyCreationLock::operator=(KeyCreationLock&& other) noexcept
{
    if (this != &other) {
        // A lock already held here is let go first, or its descriptor would be lost and stay
        // locked.
        if (fd_ >= 0)
            KeyLockFile::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        heldElsewhere_ = other.heldElsewhere_;
        problem_ = std::move(other.problem_);
    }
    return *this;
}

KeyCreationLock::~KeyCreationLock()
{
    if (fd_ >= 0)
        KeyLockFile::close(fd_);
}

}  // namespace Kelvaron
