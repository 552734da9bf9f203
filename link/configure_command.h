// CONFIGURE: reads the five records, builds the configuration document and
// sends it to the device as one line.
#pragma once

#include "document/device_document.h"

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

// The whole command. The database is read whether or not the port is open
// (its load failures are reported on standard error). Without an open port
// "FAILED!" goes to standard output, with no line break; otherwise the line is
// written once and the SENT log goes to standard output. A failed write shows
// the error report over `window`; Quit ends the program with 0.
void runConfigureCommand(DeviceLink& link, QWidget* window, const std::string& from,
                         const std::string& to);

}  // namespace Kelvaron
