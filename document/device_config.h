// SPDX-License-Identifier: MIT
// The configuration document sent to the device: the route and all five
// interface records, as one line of JSON without a line end.
#pragma once

#include "document/device_document.h"

#include <string>
#include <vector>

namespace Kelvaron {

// Loads the five records from the database at dbPath (a failed load is reported
// on standard error and its record sent as newly made) and returns the document.
// Never fails.
std::string buildDeviceConfigJsonFromDB(const std::string& dbPath, const std::string& from, const std::string& to);

// Loads RS232, LoRa, Wi-Fi, Ethernet input and Ethernet output, in that order.
// A failed load writes its line ("RS232 config failed" ...) to standard error,
// after the store's own diagnostics for the two Ethernet loads (the other three
// load quietly), and leaves its record as newly made. Never fails.
DeviceRecords loadDeviceRecords(const std::string& dbPath);

// An interface whose record could not be read, and why.
struct RecordProblem {
    std::string interfaceName;  // "RS232", "LoRa", "Wi-Fi", "Ethernet in" or "Ethernet out"
    std::string reason;         // why, and what to do, for the technician
};

// The five records and the loads that failed, in load order. A record that is
// absent (no table, no row) is newly made and not a problem; a failed one is
// newly made too, so nothing half read is ever sent.
struct LoadedRecords {
    DeviceRecords records;
    std::vector<RecordProblem> failed;
};

// loadDeviceRecords, with the same diagnostic lines, telling which loads failed.
LoadedRecords loadDeviceRecordsReported(const std::string& dbPath);

}  // namespace Kelvaron
