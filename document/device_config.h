// The configuration document sent to the device: the route and all five
// interface records, as one line of JSON without a line end.
#pragma once

#include "document/device_document.h"

#include <string>

namespace Kelvaron {

// Loads the five records from the database at dbPath (a failed load is reported
// on standard error and its record sent as newly made) and returns the document.
// Never fails.
std::string buildDeviceConfigJsonFromDB(const std::string& dbPath, const std::string& from,
                                        const std::string& to);

// Loads RS232, LoRa, Wi-Fi, Ethernet input and Ethernet output, in that order.
// A failed load writes its line ("RS232 config failed" ...) to standard error,
// after the store's own diagnostics for the two Ethernet loads (the other three
// load quietly), and leaves its record as newly made. Never fails.
DeviceRecords loadDeviceRecords(const std::string& dbPath);

}  // namespace Kelvaron
