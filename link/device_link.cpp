// SPDX-License-Identifier: MIT
#include "link/device_link.h"

#include "link/open_failure.h"
#include "link/serial_port.h"

namespace Kelvaron {

namespace {

// The device's line runs at 115200 baud, 8N1.
constexpr qint32 lineBaudRate = 115200;

}  // namespace

std::chrono::milliseconds defaultWriteDeadline(std::size_t bytes)
{
    return std::chrono::milliseconds(2000 + bytes * 2 * 10 * 1000 / lineBaudRate);
}

namespace {

QString sendFailureText(const SerialPort& port, const LineWrite& written, std::size_t size,
                        std::chrono::milliseconds allowed)
{
    if (written.error != 0)
        return QString("Writing to the port failed (%1). Check the cable, refresh the list and select the port again.")
            .arg(port.errorText(written.error));
    return QString("The device stopped taking the configuration: the port took %1 of its %2 bytes in %3 s and the "
                   "rest was discarded. Check that the device is switched on and ready, then press CONFIGURE again.")
        .arg(written.handed)
        .arg(size)
        .arg(static_cast<double>(allowed.count()) / 1000.0, 0, 'g', 3);
}

}  // namespace

DeviceLink::DeviceLink(SerialPort& port, QObject* parent) : QObject(parent), port_(port)
{
    // The port has closed itself.
    connect(&port_, &SerialPort::connectionLost, this, [this](const QString& why) {
        splitter_.clear();
        endSendUnderWay(why);
        emit connectionLost(why);
    });
    connect(&port_, &SerialPort::readyRead, this, &DeviceLink::readLines);
    connect(&port_, &SerialPort::lineWritten, this, [this](const LineWrite& written) {
        if (!sending_)
            return;
        sending_ = false;
        const bool whole = settle(written, sendingSize_, sendingAllowed_);
        emit sent(whole, whole ? QString() : failureText_);
    });
}

bool DeviceLink::open(const QString& name)
{
    // A piece of a line cut off on this port may still wait in the device's
    // input; another port's device never saw it.
    close();
    if (name != openedName_)
        lineCut_ = false;
    openedName_ = name;
    if (!port_.open(name)) {
        failureText_ = openFailureText(port_.openFailure());
        return false;
    }
    failureText_.clear();
    return true;
}

void DeviceLink::close()
{
    port_.close();
    endSendUnderWay("The port was closed before the configuration had gone out whole. Select the port, then press "
                    "CONFIGURE again.");
    splitter_.clear();  // a partial line of the old port is no line of the next
}

bool DeviceLink::isOpen() const { return port_.isOpen(); }

// After a cut line the device holds its first bytes; a line feed ends them as
// a line of their own, so this line is not read as its tail.
std::string DeviceLink::lineBytes(const std::string& line) const { return lineCut_ ? "\n" + line : line; }

bool DeviceLink::settle(const LineWrite& written, std::size_t size, std::chrono::milliseconds allowed)
{
    if (written.whole) {
        lineCut_ = false;
        return true;
    }
    lineCut_ = lineCut_ || written.handed > 0 || written.discarded > 0;
    failureText_ = sendFailureText(port_, written, size, allowed);
    return false;
}

bool DeviceLink::send(const std::string& line)
{
    const std::string bytes = lineBytes(line);
    const std::chrono::milliseconds allowed = writeDeadline_(bytes.size());
    return settle(port_.writeLine(bytes, std::chrono::steady_clock::now() + allowed), bytes.size(), allowed);
}

void DeviceLink::startSend(const std::string& line)
{
    std::string bytes = lineBytes(line);
    sendingSize_ = bytes.size();
    sendingAllowed_ = writeDeadline_(bytes.size());
    sending_ = true;
    port_.startLine(std::move(bytes), std::chrono::steady_clock::now() + sendingAllowed_);
}

// The port went away with the line: some of it may wait in the device. The
// report comes later, as a port's would, not inside the close.
void DeviceLink::endSendUnderWay(const QString& why)
{
    if (!sending_)
        return;
    sending_ = false;
    lineCut_ = true;
    failureText_ = why;
    QMetaObject::invokeMethod(
        this, [this, why] { emit sent(false, why); }, Qt::QueuedConnection);
}

void DeviceLink::readLines()
{
    const QByteArray bytes = port_.readAll();
    const std::vector<std::string> lines =
        splitter_.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!lines.empty())
        emit received(lines);
}

}  // namespace Kelvaron
