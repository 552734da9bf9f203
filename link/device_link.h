// The serial link to the device, over the window's QSerialPort. Owns no
// widgets: the window asks it to open, close, send and read, and shows what
// it reports. Everything runs on the window's thread; the port is
// event-driven, so there is no reader thread and no lock.
#pragma once

#include "link/line_splitter.h"

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <string>
#include <vector>

namespace Kelvaron {

class DeviceLink : public QObject {
    Q_OBJECT
public:
    // Gives the port its fixed settings (115200 8N1, no flow control) and
    // watches it for the device vanishing.
    explicit DeviceLink(QSerialPort& port, QObject* parent = nullptr);

    // Closes the port, then opens the port `name` (a name such as ttyUSB0 or
    // a full path). DTR and RTS are not asserted; a port without modem lines
    // (a pseudo-terminal) refuses that, which is no open failure.
    // On failure failureText() tells why.
    bool open(const QString& name);
    void close();
    bool isOpen() const { return port_.isOpen(); }

    // Writes the line once and waits until the port has taken every byte.
    // On failure nothing more of the line is sent later, the port stays as it
    // is, and failureText() holds the port's error text.
    bool send(const std::string& line);

    // Every complete line waiting on the port, in order (bytes above 0x7F
    // read as '?'); a partial line waits for its line feed.
    std::vector<std::string> readLines();

    const QString& failureText() const { return failureText_; }

signals:
    // The port reported a read or resource error (the device was unplugged,
    // the far end of a pseudo-terminal closed). The link has closed the port,
    // once; it does not reconnect by itself. `why` is for the technician.
    void connectionLost(const QString& why);

private:
    void onError(QSerialPort::SerialPortError error);

    QSerialPort& port_;
    LineSplitter splitter_;
    QString failureText_;
    bool sending_ = false;
};

}  // namespace Kelvaron
