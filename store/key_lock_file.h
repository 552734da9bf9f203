// SPDX-License-Identifier: MIT
// The key creation lock's calls on the file system, one file a platform:
// key_creation_lock_linux.cpp (flock), key_creation_lock_windows.cpp
// (LockFileEx). What is the same on both is in key_creation_lock.cpp.
#pragma once

#include <filesystem>
#include <string>

namespace Kelvaron::KeyLockFile {

struct Taken {
    int fd = -1;  // the lock file's descriptor while the lock is held
    bool heldElsewhere = false;
    std::string problem;
};

// Opens the lock file at `path`, making it when missing, and locks it
// without waiting.
Taken take(const std::filesystem::path& path);

// Closes a descriptor that take() gave; that lets the lock go.
void close(int fd);

// Why the lock was not taken once the lock file is open: another process
// holds it, or the system's last error. Called before anything else can
// change that error.
std::string refusal(bool heldElsewhere, const std::filesystem::path& path);

}  // namespace Kelvaron::KeyLockFile
