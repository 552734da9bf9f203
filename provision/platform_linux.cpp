// SPDX-License-Identifier: MIT
#include "provision/platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace Kelvaron::Provision {

// The store falls back to the key file by itself.
void installPassphraseKey() { }

void prepareTerminal() { }

bool standardOutputIsTerminal() { return ::isatty(STDOUT_FILENO) == 1; }

QString resolvedPortName(const QString& port)
{
    const QString path = port.contains(u'/') ? port : "/dev/" + port;
    const QString canonical = QFileInfo(path).canonicalFilePath();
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
    for (QDir folder(device); folder.path().startsWith("/sys/devices/") && !folder.isRoot(); folder.cdUp()) {
        if (!folder.exists("idVendor"))
            continue;
        return {attribute(folder, "serial"), attribute(folder, "idVendor"), attribute(folder, "idProduct"),
                attribute(folder, "manufacturer"), attribute(folder, "product")};
    }
    return {};
}

}  // namespace Kelvaron::Provision
