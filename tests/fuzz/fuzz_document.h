// SPDX-License-Identifier: MIT
// The document targets' inputs and oracle: five records and a route read from
// the fuzz data, and the document they must give, written out here key by key
// in the order the device expects (ascending keys), as a real parser reads it.
#pragma once

#include "document/device_document.h"
#include "support/record_kinds.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <string>

namespace Kelvaron::Fuzz {

using Ordered = nlohmann::ordered_json;

struct FuzzedDocument {
    DeviceRecords records;
    std::string from;
    std::string to;
};

template <class Record>
Record fuzzedRecord(FuzzedDataProvider& data)
{
    return Test::makeRecord<Record>([&](int, const char*) { return data.ConsumeRandomLengthString(64); },
                                    [&](int, const char*) { return data.ConsumeIntegral<std::int32_t>(); });
}

inline FuzzedDocument fuzzedDocument(FuzzedDataProvider& data)
{
    FuzzedDocument d;
    d.from = data.ConsumeRandomLengthString(16);
    d.to = data.ConsumeRandomLengthString(16);
    d.records.serial = fuzzedRecord<SerialConfig>(data);
    d.records.lora = fuzzedRecord<LoRaConfig>(data);
    d.records.wifi = fuzzedRecord<WiFiConfig>(data);
    d.records.ethernetIn = fuzzedRecord<EthernetInConfig>(data);
    d.records.ethernetOut = fuzzedRecord<EthernetOutConfig>(data);
    return d;
}

inline Ordered expectedDocument(const FuzzedDocument& d)
{
    const DeviceRecords& r = d.records;
    Ordered doc = Ordered::object();
    doc["ethernet"] = {{"dhcp", false},
                       {"dns", r.ethernetIn.dns},
                       {"gateway", r.ethernetIn.default_gateway},
                       {"ip_address", r.ethernetIn.ip_address},
                       {"port", r.ethernetIn.port},
                       {"subnet", r.ethernetIn.subnet_mask}};
    doc["ethernet_out"] = {{"dhcp", r.ethernetOut.dhcp_enabled},     {"dns", r.ethernetOut.dns},
                           {"end_point", r.ethernetOut.end_point},   {"gateway", r.ethernetOut.default_gateway},
                           {"ip_address", r.ethernetOut.ip_address}, {"port", r.ethernetOut.port},
                           {"subnet", r.ethernetOut.subnet_mask}};
    doc["from"] = d.from;
    doc["lora"] = {{"air_rate", r.lora.air_rate},
                   {"baud_rate", r.lora.baud_rate},
                   {"channel", r.lora.channel},
                   {"end_point", r.lora.end_point},
                   {"gateway_address", r.lora.gateway_address},
                   {"port", r.lora.port},
                   {"tx_power", r.lora.tx_power}};
    doc["rs232"] = {{"baud_rate", r.serial.baud_rate},
                    {"data_bits", r.serial.data_bits},
                    {"parity", r.serial.parity},
                    {"stop_bits", r.serial.stop_bits}};
    doc["to"] = d.to;
    doc["wifi"] = {{"dhcp", r.wifi.dhcp_enabled},
                   {"dns", r.wifi.dns},
                   {"end_point", r.wifi.end_point},
                   {"gateway", r.wifi.default_gateway},
                   {"ip_address", r.wifi.ip_address},
                   {"password", r.wifi.password},
                   {"port", r.wifi.port},
                   {"ssid", r.wifi.ssid},
                   {"subnet", r.wifi.subnet_mask}};
    return doc;
}

// Applies `change` to every string value in place.
template <class Change>
void forEachString(Ordered& value, Change&& change)
{
    if (value.is_string())
        change(value.get_ref<std::string&>());
    else if (value.is_structured())
        for (auto& member : value)
            forEachString(member, change);
}

// A short, printable account of a value for failure messages (never throws on
// bytes that are not UTF-8).
inline std::string shown(const Ordered& value)
{
    return value.dump(-1, ' ', true, Ordered::error_handler_t::replace).substr(0, 2000);
}

}  // namespace Kelvaron::Fuzz
