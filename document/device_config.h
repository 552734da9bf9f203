// The configuration document sent to the device: the route and all five
// interface records, as one line of JSON without a line end.
#pragma once

#include <string>

namespace Kelvaron {

// Loads the five records from the database at dbPath (a failed load is reported
// on standard error and its record sent as newly made) and returns the document.
// Never fails.
std::string buildDeviceConfigJsonFromDB(const std::string& dbPath, const std::string& from,
                                        const std::string& to);

}  // namespace Kelvaron
