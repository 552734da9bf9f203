// SPDX-License-Identifier: MIT
// The port on Linux: QSerialPort, event-driven on the owner's thread, so the
// link needs no reader thread and no lock. Lines are written to its
// descriptor directly under one deadline: waited for (line_writer.h), or on
// the event loop (async_line_writer.h).
#include "link/async_line_writer.h"
#include "link/line_writer.h"
#include "link/serial_port.h"

#include <QSerialPort>

#include <cerrno>
#include <cstring>

namespace Kelvaron {

namespace {

OpenError openErrorOf(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return OpenError::NotFound;
    case QSerialPort::PermissionError:
        return OpenError::PermissionDenied;
    default:
        return OpenError::Other;
    }
}

class QtSerialPort final : public SerialPort {
public:
    // The QSerialPort and the writer are children, so that a port moved to
    // another thread (kelvaron-provision opens its ports on a few) takes them
    // along.
    QtSerialPort() : port_(this), writer_(this)
    {
        port_.setBaudRate(QSerialPort::Baud115200);
        port_.setDataBits(QSerialPort::Data8);
        port_.setParity(QSerialPort::NoParity);
        port_.setStopBits(QSerialPort::OneStop);
        port_.setFlowControl(QSerialPort::NoFlowControl);
        connect(&port_, &QSerialPort::readyRead, this, &SerialPort::readyRead);
        connect(&port_, &QSerialPort::errorOccurred, this, &QtSerialPort::onError);
        connect(&writer_, &AsyncLineWriter::done, this, &SerialPort::lineWritten);
    }

    bool open(const QString& name) override
    {
        close();
        port_.setPortName(name);
        if (!port_.open(QIODevice::ReadWrite)) {
            failure_ = describeOpenFailure(name, openErrorOf(port_.error()), port_.errorString());
            return false;
        }
        // A port without modem lines (a pseudo-terminal) refuses these, which
        // is no open failure.
        port_.setDataTerminalReady(false);
        port_.setRequestToSend(false);
        port_.clearError();
        failure_ = {};
        return true;
    }

    void close() override
    {
        writer_.cancel();
        port_.close();
        port_.clearError();
    }

    bool isOpen() const override { return port_.isOpen(); }
    const OpenFailure& openFailure() const override { return failure_; }
    // Every byte the port has buffered, in a block of their size:
    // QIODevice::readAll makes a block of its read chunk (16 KiB or more) at
    // every call, one call a line at the device's pace.
    QByteArray readAll() override { return port_.read(port_.bytesAvailable()); }
    // The descriptor is read only when its notifier fires, so the bytes
    // queued before now are mostly still the system's: flushed (TCIFLUSH)
    // with the port's own buffer.
    void discardInput() override { port_.clear(QSerialPort::Input); }

    LineWrite writeLine(std::string_view bytes, std::chrono::steady_clock::time_point deadline) override
    {
        LineWrite written = Kelvaron::writeLine(port_.handle(), bytes, deadline);
        if (!written.whole)
            written.discarded = discardQueuedOutput(port_.handle());
        return written;
    }

    void startLine(std::string bytes, std::chrono::steady_clock::time_point deadline) override
    {
        if (!port_.isOpen()) {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    emit lineWritten({0, false, EBADF, 0});
                },
                Qt::QueuedConnection);
            return;
        }
        writer_.start(static_cast<int>(port_.handle()), std::move(bytes), deadline);
    }

    QString errorText(int error) const override { return QString::fromLocal8Bit(std::strerror(error)); }

private:
    void onError(QSerialPort::SerialPortError error)
    {
        if (!port_.isOpen())
            return;
        if (error != QSerialPort::ReadError && error != QSerialPort::ResourceError)
            return;
        const QString why =
            connectionLostText(error == QSerialPort::ReadError ? PortLoss::ReadFailed : PortLoss::Vanished);
        close();
        emit connectionLost(why);
    }

    QSerialPort port_;
    AsyncLineWriter writer_;
    OpenFailure failure_;
};

}  // namespace

std::unique_ptr<SerialPort> makeSerialPort() { return std::make_unique<QtSerialPort>(); }

}  // namespace Kelvaron
