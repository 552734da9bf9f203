// SPDX-License-Identifier: MIT
#include "link/line_writer.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace Kelvaron {

// Pushes a line into a non-blocking descriptor and, as a separate step, empties the kernel's
// output queue. The loop writes first and looks at the clock only when nothing was taken, then
// sleeps in poll until there is room. The handed count doubles as the offset of the next write, so
// it is also right when an error or time-out ends the loop early.
LineWrite writeLine(int fd, std::string_view bytes, std::chrono::steady_clock::time_point deadline)
{
    using namespace std::chrono;
    LineWrite result;
    while (result.handed < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + result.handed, bytes.size() - result.handed);
        if (n > 0) {
            result.handed += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            result.error = errno;
            return result;
        }
        const auto left = duration_cast<milliseconds>(deadline - steady_clock::now());
        if (left <= milliseconds::zero())
            return result;
        pollfd room{fd, POLLOUT, 0};
        // The cast dropped part of a millisecond; adding one keeps poll from waking early, so 5.7
        // ms left waits up to 6.
        if (::poll(&room, 1, static_cast<int>(left.count()) + 1) < 0 && errno != EINTR) {
            result.error = errno;
            return result;
        }
        // A hang-up or an error shows in the next write's errno.
    }
    result.whole = true;
    return result;
}

std::size_t discardQueuedOutput(int fd)
{
    int queued = 0;
    if (::ioctl(fd, TIOCOUTQ, &queued) != 0 || queued <= 0)
        return 0;
    ::tcflush(fd, TCOFLUSH);
    return static_cast<std::size_t>(queued);
}

}  // namespace Kelvaron
