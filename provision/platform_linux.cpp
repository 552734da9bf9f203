// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Kelvaron::Provision {

// The store falls back to the key file by itself.
void installPassphraseKey() { }

void prepareTerminal() { }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

bool standardOutputWritable()
{
    // F_GETFL fails with -1 when the descriptor is closed. The access mode is a field to mask out
    // and compare, not a bit to test, so write-only and read-write both pass.
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) != O_RDONLY;
}

// By default SIGPIPE ends the process. Ignored, it leaves the write to fail with EPIPE, which the
// writer can report.
void reportBrokenPipeAsError() { ::signal(SIGPIPE, SIG_IGN); }

namespace {

int stopPipe[2] = {-1, -1};  // the handler's end, the loop's end

// Only async-signal-safe calls here: the loop reads the number.
void passOn(int signal)
{
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[0], &number, 1);
}

}  // namespace

void onStopRequest(QObject* context, std::function<void(int status)> stop)
{
    // The pair exists before a handler can write to it. If it can't be made, the signals keep the
    // action they had. Non-blocking ends keep the handler from hanging on a full buffer and let
    // the read loop below end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, stopPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(stopPipe[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [stop = std::move(stop)] {
        unsigned char number = 0;
        // Several signals may wait behind one activation, so it reads until the socket is empty.
        // SIGINT (2) gives status 130, SIGTERM (15) gives 143.
        while (::read(stopPipe[1], &number, 1) == 1)
            stop(128 + number);
    });
    struct sigaction action { };
    action.sa_handler = passOn;
    sigemptyset(&action.sa_mask);
    // System calls the signal interrupts are resumed where the system allows it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

std::optional<std::uint64_t> deviceNumberOf(const QString& portName)
{
    const QString path = portName.startsWith('/') ? portName : "/dev/" + portName;
    struct stat status { };
    // stat follows links, so a link and its target give the same number. st_rdev has a meaning
    // only for device files, hence the type check.
    if (::stat(path.toLocal8Bit().constData(), &status) != 0 || !S_ISCHR(status.st_mode))
        return std::nullopt;
    return static_cast<std::uint64_t>(status.st_rdev);
}

QString resolvedPortName(const QString& port)
{
    const QString path = port.contains(u'/') ? port : "/dev/" + port;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when nothing exists there; the name then stays as given.
    return canonical.isEmpty() ? port : canonical;
}

namespace {

std::string attribute(const QDir& device, const char* name)
{
    QFile file(device.filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed().toStdString();
}

}  // namespace

// sysfs, as udev reads it: the tty's device is an interface of a USB device,
// which is the nearest folder above it with a vendor id.
DeviceFacts deviceFacts(const QString& resolvedPort)
{
    const QString name = QFileInfo(resolvedPort).fileName();
    const QString device = QFileInfo("/sys/class/tty/" + name + "/device").canonicalFilePath();
    if (device.isEmpty())
        return {};
    // The trailing slash in the prefix ends the climb at /sys/devices itself, so a port with no
    // USB device above it gets empty facts.
    for (QDir folder(device); folder.path().startsWith("/sys/devices/") && !folder.isRoot(); folder.cdUp()) {
        if (!folder.exists("idVendor"))
            continue;
        return {attribute(folder, "serial"), attribute(folder, "idVendor"), attribute(folder, "idProduct"),
                attribute(folder, "manufacturer"), attribute(folder, "product")};
    }
    return {};
}

}  // namespace Kelvaron::Provision
