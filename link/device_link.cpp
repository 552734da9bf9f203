#include "link/device_link.h"

#include "link/open_failure.h"

namespace Kelvaron {

namespace {

// No write time-out is wanted, but a port that never takes the bytes (a
// stalled adapter) must not freeze the window for good: allow twice the time
// the line needs at 115200 baud (10 bits a byte), plus two seconds.
int writeTimeoutMs(std::size_t bytes)
{
    return 2000 + static_cast<int>(bytes * 2 * 10 * 1000 / 115200);
}

}  // namespace

DeviceLink::DeviceLink(QSerialPort& port, QObject* parent) : QObject(parent), port_(port)
{
    port_.setBaudRate(QSerialPort::Baud115200);
    port_.setDataBits(QSerialPort::Data8);
    port_.setParity(QSerialPort::NoParity);
    port_.setStopBits(QSerialPort::OneStop);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    connect(&port_, &QSerialPort::errorOccurred, this, &DeviceLink::onError);
}

bool DeviceLink::open(const QString& name)
{
    close();
    port_.setPortName(name);
    if (!port_.open(QIODevice::ReadWrite)) {
        failureText_ = openFailureText(describeOpenFailure(name, port_.error(), port_.errorString()));
        return false;
    }
    port_.setDataTerminalReady(false);
    port_.setRequestToSend(false);
    port_.clearError();
    failureText_.clear();
    return true;
}

void DeviceLink::close()
{
    port_.close();
    port_.clearError();
    splitter_.clear();  // a partial line of the old port is no line of the next
}

bool DeviceLink::send(const std::string& line)
{
    sending_ = true;
    const qint64 size = static_cast<qint64>(line.size());
    bool sent = port_.write(line.data(), size) == size;
    const int timeout = writeTimeoutMs(line.size());
    while (sent && port_.bytesToWrite() > 0)
        sent = port_.waitForBytesWritten(timeout);
    if (!sent) {
        failureText_ = port_.errorString();
        port_.clear(QSerialPort::Output);  // the document goes out once or not at all
    }
    sending_ = false;
    return sent;
}

std::vector<std::string> DeviceLink::readLines()
{
    const QByteArray bytes = port_.readAll();
    return splitter_.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void DeviceLink::onError(QSerialPort::SerialPortError error)
{
    // While sending, send() reports the failure itself; a vanished device is
    // met again at the next read notification, which stays on.
    if (sending_ || !port_.isOpen())
        return;
    if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
        return;
    const QString why = QString("Connection lost: the port %1 (%2). Refresh the list and select the port again.")
                            .arg(error == QSerialPort::ReadError ? "could not be read" : "is no longer available",
                                 port_.errorString());
    close();
    emit connectionLost(why);
}

}  // namespace Kelvaron
