// SPDX-License-Identifier: MIT
// The records the committed settings files hold (tests/store/fixtures), one
// set per schema version. A set never changes once its file is committed: a
// field a later version adds is left out here and loads with its start value.
#pragma once

#include "store/records.h"

namespace Kelvaron::StoreTest {

struct FixtureRecords {
    EthernetInConfig ethernetIn;
    EthernetOutConfig ethernetOut;
    WiFiConfig wifi;
    LoRaConfig lora;
    SerialConfig serial;
};

// settings-v1.db. Texts with an apostrophe, quotes and bytes above 127; both
// flags set one way each; a negative number.
inline FixtureRecords version1Records()
{
    FixtureRecords r;
    r.ethernetIn = {.ip_address = "192.168.0.10",
                    .subnet_mask = "255.255.255.0",
                    .default_gateway = "192.168.0.1",
                    .dns = "192.168.0.53",
                    .port = 502};
    r.ethernetOut = {.ip_address = "10.20.30.40",
                     .subnet_mask = "255.255.0.0",
                     .default_gateway = "10.20.0.1",
                     .dns = "1.1.1.1",
                     .dhcp_enabled = true,
                     .end_point = "collector.example",
                     .port = 8883};
    r.wifi = {.ip_address = "172.16.5.9",
              .subnet_mask = "255.240.0.0",
              .default_gateway = "172.16.0.1",
              .dns = "9.9.9.9",
              .ssid = "Site N\xC3\xB6rth 'B'",
              .password = "Copper \"Meadow\" 2207",
              .dhcp_enabled = false,
              .end_point = "mqtt.example",
              .port = 1883};
    r.lora = {.gateway_address = "12",
              .channel = "07",
              .tx_power = -3,
              .baud_rate = 9600,
              .air_rate = "2.4k",
              .end_point = "lora.example",
              .port = 1700};
    r.serial = {.baud_rate = 115200, .data_bits = 8, .parity = "None", .stop_bits = 1};
    return r;
}

// The set the fixture writer writes: today's.
inline FixtureRecords latestFixtureRecords() { return version1Records(); }

}  // namespace Kelvaron::StoreTest
