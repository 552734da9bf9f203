// SPDX-License-Identifier: MIT
// The serial port the link talks through, one per window. Each platform has
// its own: qt_serial_port.cpp (Linux, over QSerialPort, event-driven on the
// owner's thread) and win32_serial_port.cpp (Windows, a reader thread of its
// own handing the bytes over). Both give the port the device's fixed settings
// and report on the thread that made the port. A line goes out either while
// the caller waits (writeLine) or while the caller's event loop runs on
// (startLine, for the window).
#pragma once

#include "link/line_write.h"
#include "link/open_failure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace Kelvaron {

class SerialPort : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Opens the port `name` (Linux: ttyUSB0 or a full path; Windows: COM5) at
    // 115200 baud, 8 data bits, no parity, 1 stop bit, no flow control, DTR
    // and RTS not asserted. An open port is closed first. On failure,
    // openFailure() tells why.
    virtual bool open(const QString& name) = 0;
    // Closing a closed port does nothing.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual const OpenFailure& openFailure() const = 0;

    // Takes every byte received so far.
    virtual QByteArray readAll() = 0;

    // Throws away every byte received so far, those still waiting in the
    // system's input queue included: what the device said before now. Not
    // while a line goes out.
    virtual void discardInput() = 0;

    // Hands the whole line to the port, never a byte after `deadline`. When
    // the line is not taken whole, what the port still queues for output is
    // thrown away (reported in `discarded`), so no piece of it reaches the
    // device later; the port stays open.
    virtual LineWrite writeLine(std::string_view bytes, std::chrono::steady_clock::time_point deadline) = 0;

    // The same write without waiting: lineWritten reports its outcome later,
    // on this thread, never inside this call. One line at a time. Closing the
    // port ends a line under way; that line is never reported.
    virtual void startLine(std::string bytes, std::chrono::steady_clock::time_point deadline) = 0;

    // The system's text for LineWrite::error.
    virtual QString errorText(int error) const = 0;

signals:
    // Bytes arrived: readAll() has them.
    void readyRead();
    // The port failed (the device was unplugged, the far end of a
    // pseudo-terminal closed) and is closed now; said once per opening.
    // `why` is for the technician.
    void connectionLost(const QString& why);
    // The line of startLine went out whole, was cut at its deadline or failed.
    void lineWritten(const Kelvaron::LineWrite& written);
};

// The platform's port, closed.
std::unique_ptr<SerialPort> makeSerialPort();

enum class PortLoss {
    ReadFailed,  // "could not be read"
    Vanished,    // "is no longer available"
};

// "Connection lost: the port could not be read. Check ..., then refresh ..."
// for connectionLost: what happened and what to do, in the technician's
// words; the system's own text ("Inappropriate ioctl for device") says neither.
QString connectionLostText(PortLoss loss);

}  // namespace Kelvaron
