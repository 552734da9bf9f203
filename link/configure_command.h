// CONFIGURE: reads the five records, builds the configuration document and
// sends it to the device as one line.
#pragma once

#include "document/device_document.h"

#include <QObject>

#include <functional>
#include <string>

class QWidget;

namespace Kelvaron {

class DeviceLink;

struct ConfigureLine {
    std::string wire;  // 7-bit ASCII document and "\n", as it goes to the port
    std::string log;   // the SENT log: banners around the document as built,
                       // the Wi-Fi passphrase as eight asterisks
};

// Pure: the wire line and the log from the same records.
ConfigureLine configureLine(const DeviceRecords& records, const std::string& from,
                            const std::string& to);

class ConfigureCommand : public QObject {
    Q_OBJECT
public:
    // `window` is the parent of the error report.
    ConfigureCommand(DeviceLink& link, QWidget* window);

    // The whole command. The database is read whether or not the port is
    // open. Without an open port "FAILED!" goes to standard output, with no
    // line break, and noPortSelected() tells the window. When a record could
    // not be read (an absent one has its defaults and is no failure) nothing
    // is sent: "Configuration not sent: " and the interfaces go to standard
    // error and the error report says which, why and what to do. Otherwise
    // the line is written once and, once the port has taken all of it, the
    // SENT log goes to standard output. A failed write shows the error
    // report too. Quit in the report ends the program with 0.
    void run(const std::string& from, const std::string& to);

signals:
    void noPortSelected();

private:
    void report(const QString& what, const QString& why);

    DeviceLink& link_;
    QWidget* window_;
};

}  // namespace Kelvaron
