// SPDX-License-Identifier: MIT
// The serial link to the device, over the window's serial port
// (link/serial_port.h). Owns no widgets: the window asks it to open, close
// and send, and shows what it reports, the lines received among them. Everything runs on the window's
// thread; the port reports there (on Windows it hands its bytes over from a
// reader thread of its own). The window sends with startSend, so it goes on
// painting and taking input while a device is slow to take a line.
#pragma once

#include "link/line_splitter.h"
#include "link/line_write.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace Kelvaron {

class SerialPort;

// No write time-out is wanted, but a port that never takes the bytes (a
// stalled adapter, a device that stopped reading) must not freeze the window
// for good: twice the line's time on the wire at 115200 baud (10 bits a
// byte), plus two seconds.
std::chrono::milliseconds defaultWriteDeadline(std::size_t bytes);

class DeviceLink : public QObject {
    Q_OBJECT
public:
    // Watches the port (which has the device's fixed settings: 115200 8N1,
    // no flow control) for the device vanishing.
    explicit DeviceLink(SerialPort& port, QObject* parent = nullptr);

    // Closes the port, then opens the port `name` (a name such as ttyUSB0 or
    // a full path; COM5 on Windows). DTR and RTS are not asserted.
    // On failure failureText() tells why.
    bool open(const QString& name);
    void close();
    bool isOpen() const;

    // Writes the line once, within one deadline for the whole line. True
    // once the port has taken every byte. On a time-out or an error nothing
    // more of the line is sent, what the port's queue still holds of it is
    // discarded, the port stays open, and failureText() says why for the
    // technician. When some bytes may have gone, the next line goes out after
    // a line feed, so the device never reads the piece and that line as one.
    bool send(const std::string& line);

    // The same send without waiting: sent() reports it later, never inside
    // this call, with failureText()'s words when the line did not go whole.
    // One line at a time. Closing the port, or losing it, ends the line
    // under way as not sent.
    void startSend(const std::string& line);
    bool sending() const { return sending_; }

    // The time a line of `bytes` may take: defaultWriteDeadline unless set.
    void setWriteDeadline(std::function<std::chrono::milliseconds(std::size_t bytes)> deadline)
    {
        writeDeadline_ = std::move(deadline);
    }

    const QString& failureText() const { return failureText_; }

signals:
    // The port reported a read or resource error (the device was unplugged,
    // the far end of a pseudo-terminal closed). The link has closed the port,
    // once; it does not reconnect by itself. `why` is for the technician.
    void connectionLost(const QString& why);
    // The line of startSend: taken whole by the port, or not (`why` says why).
    void sent(bool whole, const QString& why);
    // The complete lines the port had, in order, as soon as it has them, as
    // the line splitter hands them out (line_splitter.h: bytes above 0x7F
    // read as '?', control bytes as escapes); a partial line waits for its
    // line end. Never empty.
    void received(const std::vector<std::string>& lines);

private:
    void readLines();
    std::string lineBytes(const std::string& line) const;
    bool settle(const LineWrite& written, std::size_t size, std::chrono::milliseconds allowed);
    void endSendUnderWay(const QString& why);

    SerialPort& port_;
    LineSplitter splitter_;
    QString failureText_;
    QString openedName_;  // the name last given to open()
    std::function<std::chrono::milliseconds(std::size_t)> writeDeadline_ = defaultWriteDeadline;
    bool lineCut_ = false;  // a line was cut off after some of its bytes went
    bool sending_ = false;  // a line of startSend is under way
    std::size_t sendingSize_ = 0;
    std::chrono::milliseconds sendingAllowed_{0};
};

}  // namespace Kelvaron
