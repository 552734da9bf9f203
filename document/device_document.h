// SPDX-License-Identifier: MIT
// The configuration document built from the five interface records and the
// route. Pure: no database, nothing checked, every value sent as it is.
#pragma once

#include "document/json_value.h"
#include "store/records.h"

#include <string>

namespace Kelvaron {

// The records that make up one document, kept together so that the document on
// the wire and its logged copy (passphrase masked) come from the same rows.
struct DeviceRecords {
    SerialConfig serial;
    LoRaConfig lora;
    WiFiConfig wifi;
    EthernetInConfig ethernetIn;
    EthernetOutConfig ethernetOut;

    bool operator==(const DeviceRecords&) const = default;
};

Json::Value deviceConfigDocument(const DeviceRecords& records, const std::string& from, const std::string& to);

// The document as one line of JSON, without a line end.
std::string buildDeviceConfigJson(const DeviceRecords& records, const std::string& from, const std::string& to);

}  // namespace Kelvaron
