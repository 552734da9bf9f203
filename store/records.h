// SPDX-License-Identifier: MIT
// The five interface settings records. Each mirrors one single-row table of
// settings.db field for field, in column order. Plain values: no behaviour, no rules.
#pragma once

#include <cstdint>
#include <string>

namespace Kelvaron {

struct EthernetInConfig {
    std::string ip_address;
    std::string subnet_mask;
    std::string default_gateway;
    std::string dns;
    std::int32_t port = 0;

    bool operator==(const EthernetInConfig&) const = default;
};

struct EthernetOutConfig {
    std::string ip_address;
    std::string subnet_mask;
    std::string default_gateway;
    std::string dns;
    bool dhcp_enabled = false;
    std::string end_point;
    std::int32_t port = 0;

    bool operator==(const EthernetOutConfig&) const = default;
};

struct WiFiConfig {
    std::string ip_address;
    std::string subnet_mask;
    std::string default_gateway;
    std::string dns;
    std::string ssid;
    std::string password;  // plain in memory; sealed in the database file
    bool dhcp_enabled = false;
    std::string end_point;
    std::int32_t port = 0;

    bool operator==(const WiFiConfig&) const = default;
};

struct LoRaConfig {
    std::string gateway_address;
    std::string channel;  // text, never read as a number
    std::int32_t tx_power = 0;
    std::int32_t baud_rate = 0;
    std::string air_rate;
    std::string end_point;
    std::int32_t port = 0;

    bool operator==(const LoRaConfig&) const = default;
};

struct SerialConfig {
    std::int32_t baud_rate = 0;
    std::int32_t data_bits = 0;
    std::string parity;
    std::int32_t stop_bits = 0;

    bool operator==(const SerialConfig&) const = default;
};

}  // namespace Kelvaron
