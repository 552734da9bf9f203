// SPDX-License-Identifier: MIT
// The key creation lock on Windows: LockFileEx on the lock file. The lock
// file's handle is kept as a C runtime descriptor, so the class is the same
// on both platforms; closing it lets the lock go.
#include "store/key_lock_file.h"

#include "store/private_directory.h"

#include <io.h>
#include <windows.h>

namespace Kelvaron::KeyLockFile {

Taken take(const std::filesystem::path& path)
{
    Taken taken;
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        taken.problem = systemProblem("cannot make key lock", path);
        return taken;
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
        taken.heldElsewhere = ::GetLastError() == ERROR_LOCK_VIOLATION;
        taken.problem = refusal(taken.heldElsewhere, path);
        ::CloseHandle(file);
        return taken;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (fd < 0) {
        taken.problem = "cannot keep key lock " + quotedPath(path);
        ::CloseHandle(file);
        return taken;
    }
    taken.fd = fd;
    return taken;
}

// Closing the descriptor closes the handle, which lets the lock go.
void close(int fd) { ::_close(fd); }

}  // namespace Kelvaron::KeyLockFile
