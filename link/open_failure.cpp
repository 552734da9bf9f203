// SPDX-License-Identifier: MIT
#include "link/open_failure.h"

#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace Kelvaron {

namespace {

// The port library keeps no errno of its opening: a descriptor taken at once
// tells whether there was none left.
bool noDescriptorLeft()
{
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
