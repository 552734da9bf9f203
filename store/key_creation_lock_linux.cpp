// SPDX-License-Identifier: MIT
// The key creation lock on Linux: an exclusive flock on the lock file.
#include "store/key_lock_file.h"

#include "store/private_directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace Kelvaron::KeyLockFile {

Taken take(const std::filesystem::path& path)
{
    Taken taken;
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        taken.problem = systemProblem("cannot make key lock", path);
        return taken;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        taken.heldElsewhere = errno == EWOULDBLOCK;
        taken.problem = refusal(taken.heldElsewhere, path);
        ::close(fd);
        return taken;
    }
    taken.fd = fd;
    return taken;
}

// Closing the only descriptor lets the flock go.
void close(int fd) { ::close(fd); }

}  // namespace Kelvaron::KeyLockFile
