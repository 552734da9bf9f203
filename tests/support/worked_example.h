// SPDX-License-Identifier: MIT
// The records of the worked example, whose document is
// tests/document/data/worked_example.json.
#pragma once

#include "document/device_document.h"

namespace Kelvaron::Test {

inline DeviceRecords workedExampleRecords()
{
    DeviceRecords r;
    r.serial = {9600, 8, "NONE", 1};
    r.lora = {"1", "23", 20, 9600, "2.4k", "/lora", 1700};
    r.wifi = {"192.168.1.50", "255.255.255.0", "192.168.1.1", "192.168.1.1", "Workshop", "", true, "/data", 8080};
    r.ethernetIn = {"192.168.0.10", "255.255.255.0", "192.168.0.1", "192.168.0.1", 502};
    r.ethernetOut = {"10.0.0.20", "255.0.0.0", "10.0.0.1", "10.0.0.1", false, "/api/data", 8080};
    return r;
}

}  // namespace Kelvaron::Test
