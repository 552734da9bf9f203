// SPDX-License-Identifier: MIT
#include "link/open_failure.h"

#include <QFileInfo>

#include <cerrno>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace Kelvaron {

namespace {

// The port library keeps no errno of its opening, and reports a lock file it
// could not make for want of a descriptor as a permission error. Other
// threads open and close ports meanwhile, so "none left" is told by the
// count of those open: within a few of the limit, or none to be had now.
constexpr std::size_t descriptorsInFlight = 32;  // taken for a moment by openings on other threads

bool noDescriptorLeft()
{
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(::opendir("/proc/self/fd"), ::closedir);
    if (!listing)
        return errno == EMFILE || errno == ENFILE;
    std::size_t open = 0;
    while (::readdir(listing.get()) != nullptr)
        ++open;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && open + descriptorsInFlight >= limit.rlim_cur)
        return true;
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EMFILE || errno == ENFILE;
}

}  // namespace

OpenFailure describeOpenFailure(const QString& portName, OpenError error, const QString& errorText)
{
    const bool outOfDescriptors = noDescriptorLeft();
    const QString location = portName.startsWith('/') ? portName : "/dev/" + portName;
    const QFileInfo device(location);
    return {portName,       error,           errorText, ::access(location.toLocal8Bit().constData(), R_OK | W_OK) == 0,
            device.group(), outOfDescriptors};
}

QString openFailureText(const OpenFailure& failure)
{
    QString head = QString("Cannot open %1: %2").arg(failure.portName, failure.errorText);
    if (failure.outOfDescriptors)
        return head
               + ". Too many files are open: the limit of open files was reached. Open fewer ports at once, or "
                 "raise the limit (ulimit -n), and try again.";
    if (failure.error != OpenError::PermissionDenied)
        return head;
    if (failure.deviceUsable)
        return head + ". Another program is using the port; close it there and select the port again.";
    const QString group = failure.ownerGroup.isEmpty() ? QString("dialout") : failure.ownerGroup;
    return head
           + QString(". On Linux, make your user a member of the group that owns the port "
                     "(here %1, usually dialout): sudo usermod -aG %1 $USER, then log out "
                     "and log in again.")
                 .arg(group);
}

}  // namespace Kelvaron
