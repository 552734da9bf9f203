// SPDX-License-Identifier: MIT
// The records the benchmarks store and send: the worked example of the
// configuration document, so the measured work is the documented one.
#pragma once

#include "store/records.h"

#include <string>

namespace Kelvaron::Bench {

struct WorkedExample {
    SerialConfig serial{9600, 8, "NONE", 1};
    LoRaConfig lora{"1", "23", 20, 9600, "2.4k", "/lora", 1700};
    WiFiConfig wifi{"192.168.1.50", "255.255.255.0", "192.168.1.1", "192.168.1.1", "Workshop", "", true, "/data", 8080};
    EthernetInConfig ethernetIn{"192.168.0.10", "255.255.255.0", "192.168.0.1", "192.168.0.1", 502};
    EthernetOutConfig ethernetOut{"10.0.0.20", "255.0.0.0", "10.0.0.1", "10.0.0.1", false, "/api/data", 8080};
};

// The worked example with a passphrase, so a Wi-Fi save and load seal and open one.
inline WorkedExample withPassphrase()
{
    WorkedExample example;
    example.wifi.password = "workshop-passphrase-2024";
    return example;
}

}  // namespace Kelvaron::Bench
